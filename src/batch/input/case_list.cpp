#include "batch/input/case_list.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "batch/input/csv.hpp"
#include "batch/input/file_text.hpp"
#include "batch/input/values.hpp"
#include "batch/output/utf8_text.hpp"

namespace terra::batch {
namespace {


template <double Case::*member>
void case_number(std::string_view text, Case& c, DistanceRange&) {
  c.*member = parse_number(text);
}
template <double DistanceRange::*member>
void range_number(std::string_view text, Case&, DistanceRange& range) {
  range.*member = parse_number(text);
}

void k_factor(std::string_view text, Case& c, DistanceRange&) { c.k_factor = parse_k_factor(text); }

void polarisation(std::string_view text, Case& c, DistanceRange&) { c.polarisation = parse_polarisation(text); }

void ground(std::string_view text, Case& c, DistanceRange&) {
  const GroundConstants constants = parse_ground(text);
  c.sigma_sm = constants.sigma_sm;
  c.eps_r = constants.eps_r;
}

// How each value of a case is read, by its column name.
const std::map<std::string_view, ValueReader> column_readers{
    {"freq", case_number<&Case::freq_mhz>},     {"erp", case_number<&Case::erp_kw>},
    {"pol", polarisation},                      {"k", k_factor},
    {"sigma", case_number<&Case::sigma_sm>},    {"eps", case_number<&Case::eps_r>},
    {"ground", ground},                         {"h_lower", case_number<&Case::h_lower_m>},
    {"h_upper", case_number<&Case::h_upper_m>}, {"d_min", range_number<&DistanceRange::first_km>},
    {"d_step", range_number<&DistanceRange::step_km>}, {"d_max", range_number<&DistanceRange::last_km>},
};

// The value of an option: --heights and --dist set several members, the
// others one column's.
void read_option(const std::string& option, std::string_view text, Case& c, DistanceRange& range) {
  if (option == "--heights") {
    const Heights heights = parse_heights(text);
    c.h_lower_m = heights.lower_m;
    c.h_upper_m = heights.upper_m;
  } else if (option == "--dist") {
    range = parse_distances(text, DistanceRange{}.step_km);
  } else {
    column_readers.at(option.substr(2))(text, c, range);
  }
}

// Columns that set the ground; a mixed path gives the grounds instead.
bool sets_ground(std::string_view column) { return column == "ground" || column == "sigma" || column == "eps"; }

std::vector<std::string> errors_of_header(const std::vector<std::string>& columns, const std::string& at_line,
                                          const CaseRequest& base) {
  std::vector<std::string> errors;
  for (std::size_t i = 0; i < columns.size(); ++i) {
    const std::string& column = columns[i];
    const std::string at = at_line + ", column " + std::to_string(i + 1) + ": ";
    if (column != "id" && !column_readers.contains(column))
      errors.push_back(at + "unknown column " + quoted(column) + "; the columns are " + std::string(case_columns));
    else if (std::find(columns.begin(), columns.begin() + static_cast<std::ptrdiff_t>(i), column) !=
             columns.begin() + static_cast<std::ptrdiff_t>(i))
      errors.push_back(at + "column " + quoted(column) + " appears twice");
    else if (!base.path.empty() && sets_ground(column))
      errors.push_back(at + "column " + quoted(column) + " cannot be used with --path, which gives the grounds");
  }
  return errors;
}

// The fields of a line as views: into the line where it quotes nothing, as
// most lines do (the text between its commas, blanks around it included),
// else into the fields that split_csv_line unescapes, held in unquoted.
std::vector<std::string_view> line_fields(std::string_view line, std::vector<std::string>& unquoted) {
  std::vector<std::string_view> fields;
  if (line.find('"') != std::string_view::npos) {
    unquoted = split_csv_line(line);
    fields.assign(unquoted.begin(), unquoted.end());
    return fields;
  }
  fields.reserve(static_cast<std::size_t>(std::ranges::count(line, ',')) + 1);
  for (;;) {
    const std::size_t comma = line.find(',');
    fields.push_back(line.substr(0, comma));
    if (comma == std::string_view::npos) return fields;
    line.remove_prefix(comma + 1);
  }
}

void check_length(std::string_view line) {
  if (line.size() > max_line_bytes)
    throw BadValue("a line may hold at most " + std::to_string(max_line_bytes) + " bytes, its line end not counted");
}

// Blank lines and comment lines, a # first after any blanks, hold no case.
bool skipped(std::string_view line) {
  const std::string_view text = trim(line);
  return text.empty() || text.front() == '#';
}

}  // namespace

CaseEntry options_case(const Command& command) {
  CaseEntry entry;
  CaseRequest spec;
  spec.label = command.id.empty() ? "1" : well_formed_utf8(command.id);
  spec.origin = "the options";
  for (const auto& [option, text] : command.case_options) {
    try {
      if (option == "--path") {
        spec.path = parse_path(text);
        spec.path_text = text;
        spec.given.push_back({option});
      } else {
        read_option(option, text, spec.inputs, spec.range);
        spec.given.push_back({option});
      }
    } catch (const BadValue& bad) {
      entry.errors.push_back(option + ": " + bad.what());
    }
  }
  const bool ground_given = std::ranges::any_of(command.case_options, [](const auto& given) {
    return given.first == "--ground" || given.first == "--sigma" || given.first == "--eps";
  });
  if (!spec.path.empty() && ground_given)
    entry.errors.push_back("--path: the path gives the grounds; --ground, --sigma and --eps cannot be used with it");
  if (entry.errors.empty()) entry.spec = std::move(spec);
  return entry;
}

CaseLines::CaseLines(std::string_view text, std::string name, CaseRequest base)
    : name_(std::move(name)), base_(std::move(base)) {
  bool header_read = false;
  int line_number = 0;
  // Spreadsheets often start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  lines_.reserve(static_cast<std::size_t>(std::ranges::count(text, '\n')) + 1);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (skipped(line)) continue;
    if (header_read) {
      lines_.push_back({line, line_number});
      continue;
    }
    const std::string at_line = name_ + " line " + std::to_string(line_number);
    std::vector<std::string> fields;
    try {
      check_length(line);
      fields = split_csv_line(line);
    } catch (const BadValue& bad) {
      header_errors_.push_back(at_line + ": " + bad.what());
      return;
    }
    for (const std::string& field : fields) columns_.emplace_back(trim(field));
    header_errors_ = errors_of_header(columns_, at_line, base_);
    if (!header_errors_.empty()) return;
    for (const std::string& column : columns_) {
      const auto reader = column_readers.find(column);
      readers_.push_back(reader == column_readers.end() ? nullptr : reader->second);
      ground_constant_.push_back(column == "sigma" || column == "eps");
    }
    ground_column_ = static_cast<std::size_t>(std::ranges::find(columns_, "ground") - columns_.begin());
    header_read = true;
  }
  if (!header_read) header_errors_.push_back(name_ + ": no header line naming the columns");
}

// The base case changed by the line's values.
CaseEntry CaseLines::entry(std::size_t i) const {
  const Line& line = lines_[i];
  CaseEntry entry;
  std::string at_line = name_ + " line " + std::to_string(line.number);
  std::vector<std::string> unquoted;
  std::vector<std::string_view> fields;
  try {
    check_length(line.text);
    fields = line_fields(line.text, unquoted);
  } catch (const BadValue& bad) {
    entry.errors.push_back(at_line + ": " + bad.what());
    return entry;
  }
  CaseRequest spec = base_;
  spec.label = std::to_string(line.number);
  spec.origin = std::move(at_line);
  if (fields.size() != columns_.size())
    entry.errors.push_back(spec.origin + ": " + std::to_string(fields.size()) +
                           (fields.size() == 1 ? " value" : " values") + ", but the header names " +
                           std::to_string(columns_.size()) + " columns");
  const std::size_t given = std::min(fields.size(), columns_.size());
  const bool ground_named = ground_column_ < given && !trim(fields[ground_column_]).empty();
  spec.given.reserve(spec.given.size() + given);
  for (std::size_t column = 0; column < given; ++column) {
    // A quoted value keeps its blanks; one of blanks alone is no value.
    const bool quoted_line = !unquoted.empty();
    const std::string_view value = quoted_line ? fields[column] : trim(fields[column]);
    if (quoted_line ? trim(value).empty() : value.empty()) continue;
    const auto at = [&] { return GivenValue{columns_[column], static_cast<int>(column + 1)}; };
    if (!readers_[column]) {
      spec.label = well_formed_utf8(value);
    } else if (ground_named && ground_constant_[column]) {
      entry.errors.push_back(spec.where(at()) + ": give the ground either by name or by sigma and eps, not both");
    } else {
      try {
        readers_[column](value, spec.inputs, spec.range);
        spec.given.push_back(at());
      } catch (const BadValue& bad) {
        entry.errors.push_back(spec.where(at()) + ": " + bad.what());
      }
    }
  }
  if (entry.errors.empty()) entry.spec = std::move(spec);
  return entry;
}

CaseFile read_case_file(std::string_view text, const std::string& name, const CaseRequest& base) {
  const CaseLines lines(text, name, base);
  CaseFile file;
  file.header_errors = lines.header_errors();
  file.entries.reserve(lines.size());
  for (std::size_t i = 0; i < lines.size(); ++i) file.entries.push_back(lines.entry(i));
  return file;
}

}  // namespace terra::batch
