#include "batch/input/csv.hpp"

#include <algorithm>

#include "batch/input/values.hpp"

namespace terra::batch {

std::vector<std::string> split_csv_line(std::string_view line) {
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(std::ranges::count(line, ',')) + 1);  // one allocation for most lines
  fields.emplace_back();
  std::size_t i = 0;
  while (i < line.size()) {
    std::string& field = fields.back();
    // The plain text up to the next comma or quote, appended at once.
    std::size_t special = i;
    while (special < line.size() && line[special] != ',' && line[special] != '"') ++special;
    field.append(line.substr(i, special - i));
    i = special;
    if (i == line.size()) break;
    const char c = line[i++];
    if (c == ',') {
      fields.emplace_back();
    } else if (c == '"' && trim(field).empty()) {
      field.clear();
      for (;;) {
        if (i >= line.size()) throw BadValue("a quoted field is not closed");
        const char q = line[i++];
        if (q != '"') {
          field += q;
        } else if (i < line.size() && line[i] == '"') {
          field += '"';
          ++i;
        } else {
          break;
        }
      }
      while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
      if (i < line.size() && line[i] != ',') throw BadValue("text after the closing quote of a field");
    } else {
      field += c;
    }
  }
  return fields;
}

std::string csv_field(std::string_view text) {
  std::string field;
  append_csv_field(field, text);
  return field;
}

void append_csv_field(std::string& out, std::string_view text) {
  const bool plain = text.find_first_of(",\"\r\n") == std::string_view::npos &&
                     (text.empty() || (text.front() != ' ' && text.back() != ' '));
  if (plain) {
    out += text;
    return;
  }
  out += '"';
  for (const char c : text) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace terra::batch
