#include "batch/input/csv.hpp"

#include <algorithm>

#include "batch/input/values.hpp"
#include "batch/output/utf8_text.hpp"

namespace terra::batch {

namespace {

std::size_t skip_blanks(std::string_view line, std::size_t i) {
  while (i < line.size() && (line[i] == ' ' || line[i] == '\t')) ++i;
  return i;
}

// The text of a quoted field that starts at line[i], after its opening
// quote, into field; returns where the field ends, after its closing quote.
std::size_t read_quoted(std::string_view line, std::size_t i, std::string& field) {
  for (;;) {
    const std::size_t quote = line.find('"', i);
    if (quote == std::string_view::npos) throw BadValue("a quoted field is not closed");
    field.append(line.substr(i, quote - i));
    if (quote + 1 < line.size() && line[quote + 1] == '"') {
      field += '"';
      i = quote + 2;
    } else {
      return quote + 1;
    }
  }
}

}  // namespace

std::vector<std::string> split_csv_line(std::string_view line) {
  std::vector<std::string> fields;
  fields.reserve(static_cast<std::size_t>(std::ranges::count(line, ',')) + 1);  // one allocation for most lines
  std::size_t i = 0;
  for (;;) {
    i = skip_blanks(line, i);
    std::string& field = fields.emplace_back();
    if (i < line.size() && line[i] == '"') {
      i = skip_blanks(line, read_quoted(line, i + 1, field));
      if (i < line.size() && line[i] != ',') throw BadValue("text after the closing quote of a field");
    } else {
      const std::size_t end = std::min(line.find(',', i), line.size());
      field = trim(line.substr(i, end - i));
      i = end;
    }
    if (i == line.size()) return fields;
    ++i;  // past the comma
  }
}

std::string csv_field(std::string_view text) {
  std::string field;
  append_csv_field(field, text);
  return field;
}

namespace {

// A field of visible text, quoted when it must be.
void append_visible_csv_field(std::string& out, std::string_view shown) {
  const bool plain = shown.find_first_of(",\"") == std::string_view::npos &&
                     (shown.empty() || (shown.front() != ' ' && shown.back() != ' '));
  if (plain) {
    out += shown;
    return;
  }
  out += '"';
  for (const char c : shown) {
    if (c == '"') out += '"';
    out += c;
  }
  out += '"';
}

}  // namespace

void append_csv_field(std::string& out, std::string_view text) {
  if (plain_ascii(text)) append_visible_csv_field(out, text);
  else append_visible_csv_field(out, visible(text));
}

}  // namespace terra::batch
