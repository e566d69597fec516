#include "batch/case_list.hpp"

#include <algorithm>
#include <functional>
#include <map>

#include "batch/csv.hpp"
#include "batch/values.hpp"

namespace terra::batch {
namespace {

using Apply = std::function<void(Case&, DistanceRange&)>;
using Reader = Apply (*)(std::string_view text);

// A number for one member of the case or of its distance range.
template <double Case::*member>
Apply case_number(std::string_view text) {
  return [value = parse_number(text)](Case& c, DistanceRange&) { c.*member = value; };
}
template <double DistanceRange::*member>
Apply range_number(std::string_view text) {
  return [value = parse_number(text)](Case&, DistanceRange& range) { range.*member = value; };
}

Apply polarisation(std::string_view text) {
  return [value = parse_polarisation(text)](Case& c, DistanceRange&) { c.polarisation = value; };
}

Apply ground(std::string_view text) {
  return [value = parse_ground(text)](Case& c, DistanceRange&) {
    c.sigma_sm = value.sigma_sm;
    c.eps_r = value.eps_r;
  };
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

// The columns whose values an option or a column sets.
std::vector<std::string> columns_set(std::string_view option_or_column) {
  if (option_or_column.starts_with("--")) option_or_column.remove_prefix(2);
  if (option_or_column == "heights") return {"h_lower", "h_upper"};
  if (option_or_column == "dist") return {"d_min", "d_step", "d_max"};
  if (option_or_column == "ground") return {"sigma", "eps"};
  return {std::string(option_or_column)};
}

// The value of an option: --heights and --dist set several members, the
// others one column's.
Apply read_option(const std::string& option, std::string_view text) {
  if (option == "--heights") {
    const Heights heights = parse_heights(text);
    return [heights](Case& c, DistanceRange&) {
      c.h_lower_m = heights.lower_m;
      c.h_upper_m = heights.upper_m;
    };
  }
  if (option == "--dist") {
    const DistanceRange range = parse_distances(text, DistanceRange{}.step_km);
    return [range](Case&, DistanceRange& r) { r = range; };
  }
  return column_readers.at(option.substr(2))(text);
}

void apply(CaseRequest& spec, GivenValue given) {
  given.apply(spec.inputs, spec.range);
  spec.given.push_back(std::move(given));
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

// The case of one line: the base case changed by the line's values.
CaseEntry line_case(const std::vector<std::string>& fields, const std::vector<std::string>& columns,
                    int line_number, const std::string& at_line, const CaseRequest& base) {
  CaseEntry entry;
  CaseRequest spec = base;
  spec.label = std::to_string(line_number);
  spec.origin = at_line;
  if (fields.size() > columns.size())
    entry.errors.push_back(at_line + ": " + std::to_string(fields.size()) + " values, but the header names " +
                           std::to_string(columns.size()) + " columns");
  const std::size_t given = std::min(fields.size(), columns.size());
  const auto ground_column = std::ranges::find(columns, "ground") - columns.begin();
  const bool ground_named =
      static_cast<std::size_t>(ground_column) < given && !trim(fields[static_cast<std::size_t>(ground_column)]).empty();
  for (std::size_t i = 0; i < given; ++i) {
    const std::string_view value = trim(fields[i]);
    if (value.empty()) continue;
    const std::string where = at_line + ", column " + std::to_string(i + 1) + " (" + columns[i] + ")";
    if (columns[i] == "id") {
      spec.label = std::string(value);
    } else if (ground_named && (columns[i] == "sigma" || columns[i] == "eps")) {
      entry.errors.push_back(where + ": give the ground either by name or by sigma and eps, not both");
    } else {
      try {
        apply(spec, {where, columns_set(columns[i]), column_readers.at(columns[i])(value)});
      } catch (const BadValue& bad) {
        entry.errors.push_back(where + ": " + bad.what());
      }
    }
  }
  if (entry.errors.empty()) entry.spec = std::move(spec);
  return entry;
}

}  // namespace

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
        spec.given.push_back({option, {"path"}, [](Case&, DistanceRange&) {}});
      } else {
        apply(spec, {option, columns_set(option), read_option(option, text)});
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

CaseFile read_case_file(std::string_view text, const std::string& name, const CaseRequest& base) {
  CaseFile file;
  std::vector<std::string> columns;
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
    const std::string at_line = name + " line " + std::to_string(line_number);
    std::vector<std::string> fields;
    try {
      fields = split_csv_line(line);
    } catch (const BadValue& bad) {
      const std::string message = at_line + ": " + bad.what();
      if (columns.empty()) {
        file.header_errors.push_back(message);
        return file;
      }
      file.entries.push_back({std::nullopt, {message}});
      continue;
    }
    if (columns.empty()) {
      for (const std::string& field : fields) columns.emplace_back(trim(field));
      file.header_errors = header_errors(columns, at_line, base);
      if (!file.header_errors.empty()) return file;
    } else {
      file.entries.push_back(line_case(fields, columns, line_number, at_line, base));
    }
  }
  if (columns.empty()) file.header_errors.push_back(name + ": no header line naming the columns");
  return file;
}

}  // namespace terra::batch
