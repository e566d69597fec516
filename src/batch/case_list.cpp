#include "batch/case_list.hpp"

#include <algorithm>
#include <map>
#include <optional>
#include <utility>

#include "batch/csv.hpp"
#include "batch/values.hpp"

namespace terra::batch {
namespace {

// Reads the text of one value into the member of the case or of its
// distance range that it gives; throws BadValue, leaving both unchanged.
using Reader = void (*)(std::string_view text, Case&, DistanceRange&);

// The member is a template argument, so each instantiation is a plain function that fits
// ValueReader and can sit in column_readers. The text is parsed before the assignment, so a
// BadValue leaves the member as it was.
template <double Case::*member>
void case_number(std::string_view text, Case& c, DistanceRange&) {
  c.*member = parse_number(text);
}
template <double DistanceRange::*member>
void range_number(std::string_view text, Case&, DistanceRange& range) {
  range.*member = parse_number(text);
}

void polarisation(std::string_view text, Case& c, DistanceRange&) { c.polarisation = parse_polarisation(text); }

void ground(std::string_view text, Case& c, DistanceRange&) {
  const GroundConstants constants = parse_ground(text);
  c.sigma_sm = constants.sigma_sm;
  c.eps_r = constants.eps_r;
}

// How each value of a case is read, by its column name.
const std::map<std::string_view, Reader> column_readers{
    {"freq", case_number<&Case::freq_mhz>},     {"erp", case_number<&Case::erp_kw>},
    {"pol", polarisation},                      {"k", case_number<&Case::k_factor>},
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
    // Replaces the whole range. The step passed is that of a fresh DistanceRange, so the result
    // depends on the text alone and not on what range held before.
    range = parse_distances(text, DistanceRange{}.step_km);
  } else {
    // The other options are column names behind two dashes: "--freq" finds "freq". A name outside
    // the table makes at() throw std::out_of_range, so --path has to be handled before this call.
    column_readers.at(option.substr(2))(text, c, range);
  }
}

// Columns that set the ground; a mixed path gives the grounds instead.
bool sets_ground(std::string_view column) { return column == "ground" || column == "sigma" || column == "eps"; }

std::vector<std::string> header_errors(const std::vector<std::string>& columns, const std::string& at_line,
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

// The columns of a file's header, each with its reader (none for the id).
struct FileColumns {
  std::vector<std::string> names;
  std::vector<Reader> readers;
  std::size_t ground = 0;  // the index of the ground column; names.size() if none

  explicit FileColumns(std::vector<std::string> header) : names(std::move(header)) {
    for (const std::string& name : names) {
      const auto reader = column_readers.find(name);
      readers.push_back(reader == column_readers.end() ? nullptr : reader->second);
    }
    ground = static_cast<std::size_t>(std::ranges::find(names, "ground") - names.begin());
  }
};

// The case of one line: the base case changed by the line's values.
CaseEntry line_case(const std::vector<std::string>& fields, const FileColumns& columns, int line_number,
                    std::string at_line, const CaseRequest& base) {
  CaseEntry entry;
  CaseRequest spec = base;
  spec.label = std::to_string(line_number);
  spec.origin = std::move(at_line);
  const std::size_t column_count = columns.names.size();
  if (fields.size() > column_count)
    entry.errors.push_back(spec.origin + ": " + std::to_string(fields.size()) + " values, but the header names " +
                           std::to_string(column_count) + " columns");
  const std::size_t given = std::min(fields.size(), column_count);
  const bool ground_named = columns.ground < given && !trim(fields[columns.ground]).empty();
  spec.given.reserve(spec.given.size() + given);
  for (std::size_t i = 0; i < given; ++i) {
    const std::string_view value = trim(fields[i]);
    if (value.empty()) continue;
    const std::string& column = columns.names[i];
    const GivenValue at{column, static_cast<int>(i + 1)};
    if (column == "id") {
      spec.label = std::string(value);
    } else if (ground_named && (column == "sigma" || column == "eps")) {
      entry.errors.push_back(spec.where(at) + ": give the ground either by name or by sigma and eps, not both");
    } else {
      try {
        columns.readers[i](value, spec.inputs, spec.range);
        spec.given.push_back(at);
      } catch (const BadValue& bad) {
        entry.errors.push_back(spec.where(at) + ": " + bad.what());
      }
    }
  }
  if (entry.errors.empty()) entry.spec = std::move(spec);
  return entry;
}

}  // namespace

// Goes on after a bad option, so that one run reports them all. An option enters given only after
// its value was read.
CaseEntry options_case(const Command& command) {
  CaseEntry entry;
  CaseRequest spec;
  spec.label = command.id.empty() ? "1" : command.id;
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
  // Looks at the options as typed, not at spec.given, so the clash is reported even when the
  // ground's own value could not be read.
  const bool ground_given = std::ranges::any_of(command.case_options, [](const auto& given) {
    return given.first == "--ground" || given.first == "--sigma" || given.first == "--eps";
  });
  if (!spec.path.empty() && ground_given)
    entry.errors.push_back("--path: the path gives the grounds; --ground, --sigma and --eps cannot be used with it");
  if (entry.errors.empty()) entry.spec = std::move(spec);
  return entry;
}

CaseFile read_case_file(std::string_view text, const std::string& name, const CaseRequest& base) {
  CaseFile file;
  std::optional<FileColumns> columns;
  std::vector<std::string> fields;  // of the line read, kept to reuse their storage
  int line_number = 0;
  // Spreadsheets often start a UTF-8 file with a byte-order mark.
  if (text.starts_with("\xEF\xBB\xBF")) text.remove_prefix(3);
  while (!text.empty()) {
    const std::size_t end = text.find('\n');
    std::string_view line = text.substr(0, end);
    text.remove_prefix(end == std::string_view::npos ? text.size() : end + 1);
    ++line_number;
    if (!line.empty() && line.back() == '\r') line.remove_suffix(1);
    if (trim(line).empty()) continue;
    std::string at_line = name + " line " + std::to_string(line_number);
    try {
      split_csv_line(line, fields);
    } catch (const BadValue& bad) {
      const std::string message = at_line + ": " + bad.what();
      if (!columns) {
        file.header_errors.push_back(message);
        return file;
      }
      file.entries.push_back({std::nullopt, {message}});
      continue;
    }
    if (!columns) {
      std::vector<std::string> header;
      for (const std::string& field : fields) header.emplace_back(trim(field));
      file.header_errors = header_errors(header, at_line, base);
      if (!file.header_errors.empty()) return file;
      columns.emplace(std::move(header));
    } else {
      file.entries.push_back(line_case(fields, *columns, line_number, std::move(at_line), base));
    }
  }
  if (!columns) file.header_errors.push_back(name + ": no header line naming the columns");
  return file;
}

}  // namespace terra::batch
