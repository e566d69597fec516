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

// How each value of a case is read, by its column name.
const std::map<std::string_view, Reader> column_readers{
    {"freq", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.freq_mhz = v; }; }},
    {"erp", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.erp_kw = v; }; }},
    {"pol", [](std::string_view t) -> Apply {
       return [v = parse_polarisation(t)](Case& c, DistanceRange&) { c.polarisation = v; };
     }},
    {"k", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.k_factor = v; }; }},
    {"sigma", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.sigma_sm = v; }; }},
    {"eps", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.eps_r = v; }; }},
    {"ground", [](std::string_view t) -> Apply {
       return [v = parse_ground(t)](Case& c, DistanceRange&) {
         c.sigma_sm = v.sigma_sm;
         c.eps_r = v.eps_r;
       };
     }},
    {"h_lower", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.h_lower_m = v; }; }},
    {"h_upper", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case& c, DistanceRange&) { c.h_upper_m = v; }; }},
    {"d_min", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case&, DistanceRange& r) { r.first_km = v; }; }},
    {"d_step", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case&, DistanceRange& r) { r.step_km = v; }; }},
    {"d_max", [](std::string_view t) -> Apply { return [v = parse_number(t)](Case&, DistanceRange& r) { r.last_km = v; }; }},
};

// The options that set more than one value, or none of a column's.
// The columns whose values an option or a column sets.
std::vector<std::string> columns_set(std::string_view option_or_column) {
  if (option_or_column.starts_with("--")) option_or_column.remove_prefix(2);
  if (option_or_column == "heights") return {"h_lower", "h_upper"};
  if (option_or_column == "dist") return {"d_min", "d_step", "d_max"};
  if (option_or_column == "ground") return {"sigma", "eps"};
  return {std::string(option_or_column)};
}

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

void apply(CaseSpec& spec, GivenValue given) {
  given.apply(spec.inputs, spec.range);
  spec.given.push_back(std::move(given));
}

// Columns that set the ground; a mixed path gives the grounds instead.
bool sets_ground(std::string_view column) { return column == "ground" || column == "sigma" || column == "eps"; }

}  // namespace

CaseEntry options_case(const Command& command) {
  CaseEntry entry;
  CaseSpec spec;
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

CaseFile read_case_file(std::string_view text, const std::string& name, const CaseSpec& base) {
  CaseFile file;
  std::vector<std::string> columns;
  int line_number = 0;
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
      (columns.empty() ? file.header_errors : file.entries.emplace_back().errors).push_back(at_line + ": " +
                                                                                              bad.what());
      if (columns.empty()) return file;
      continue;
    }

    if (columns.empty()) {
      for (std::size_t i = 0; i < fields.size(); ++i) {
        const std::string column(trim(fields[i]));
        const std::string at = at_line + ", column " + std::to_string(i + 1) + ": ";
        if (column != "id" && !column_readers.contains(column))
          file.header_errors.push_back(at + "unknown column " + quoted(column) + "; the columns are " +
                                       std::string(case_columns));
        else if (std::ranges::find(columns, column) != columns.end())
          file.header_errors.push_back(at + "column " + quoted(column) + " appears twice");
        else if (!base.path.empty() && sets_ground(column))
          file.header_errors.push_back(at + "column " + quoted(column) +
                                       " cannot be used with --path, which gives the grounds");
        columns.push_back(column);
      }
      if (!file.header_errors.empty()) return file;
      continue;
    }

    CaseEntry& entry = file.entries.emplace_back();
    CaseSpec spec = base;
    spec.label = std::to_string(line_number);
    spec.origin = at_line;
    if (fields.size() > columns.size())
      entry.errors.push_back(at_line + ": " + std::to_string(fields.size()) + " values, but the header names " +
                             std::to_string(columns.size()) + " columns");
    auto given = [&](std::string_view column) {
      const auto found = std::ranges::find(columns, column);
      const auto index = static_cast<std::size_t>(found - columns.begin());
      return found != columns.end() && index < fields.size() && !trim(fields[index]).empty();
    };
    const bool ground_named = given("ground");
    for (std::size_t i = 0; i < std::min(fields.size(), columns.size()); ++i) {
      const std::string_view value = trim(fields[i]);
      if (value.empty()) continue;
      const std::string where = at_line + ", column " + std::to_string(i + 1) + " (" + columns[i] + ")";
      if (columns[i] == "id") {
        spec.label = std::string(value);
        continue;
      }
      if (ground_named && (columns[i] == "sigma" || columns[i] == "eps")) {
        entry.errors.push_back(where + ": give the ground either by name or by sigma and eps, not both");
        continue;
      }
      try {
        apply(spec, {where, columns_set(columns[i]), column_readers.at(columns[i])(value)});
      } catch (const BadValue& bad) {
        entry.errors.push_back(where + ": " + bad.what());
      }
    }
    if (entry.errors.empty()) entry.spec = std::move(spec);
  }
  if (columns.empty()) file.header_errors.push_back(name + ": no header line naming the columns");
  return file;
}

}  // namespace terra::batch
