#include "batch/compute_case.hpp"

#include <algorithm>
#include <utility>

#include "batch/number_text.hpp"
#include "batch/values.hpp"
#include "terra/mixed_path.hpp"

namespace terra::batch {
namespace {

// The column of each member of the case and of its range that the engine
// may refuse. A mixed path's refusals (its sections, a distance beyond its
// end) are reported at the path.
constexpr std::pair<std::string_view, std::string_view> refused_fields[] = {
    {"freq_mhz", "freq"},     {"erp_kw", "erp"}, {"polarisation", "pol"}, {"k_factor", "k"},
    {"sigma_sm", "sigma"},    {"eps_r", "eps"},  {"h_lower_m", "h_lower"}, {"h_upper_m", "h_upper"},
    {"first_km", "d_min"},    {"step_km", "d_step"}, {"last_km", "d_max"}, {"sections", "path"},
    {"d_km", "path"},
};

std::string text(double value) {
  std::string out;
  append_shortest(out, value);
  return out;
}

// The stated range of the model: 0.03 to 30 MHz, heights to 20 km, paths
// from 1 to 10 000 km; a case outside it is computed all the same.
template <class Rows>
std::vector<std::string> range_warnings(const Case& held, const Rows& rows, const std::string& origin) {
  std::vector<std::string> warnings;
  auto warn = [&](const std::string& what, const char* stated) {
    warnings.push_back(origin + ": warning: " + what + " is outside the stated range, " + stated +
                       "; computed all the same");
  };
  if (held.freq_mhz < 0.03f || held.freq_mhz > 30.0f)
    warn("frequency " + text(held.freq_mhz) + " MHz", "0.03 to 30 MHz");
  if (held.h_upper_m > 20000.0f) warn("antenna height " + text(held.h_upper_m) + " m", "0 to 20 km");
  if (rows.empty()) return warnings;
  const auto [nearest, farthest] = std::ranges::minmax_element(rows, {}, [](const auto& row) { return row.d_km; });
  if (nearest->d_km < 1.0f) warn("distance " + text(nearest->d_km) + " km", "1 to 10 000 km");
  if (farthest->d_km > 10000.0f) warn("distance " + text(farthest->d_km) + " km", "1 to 10 000 km");
  return warnings;
}

std::string fault_message(const CaseRequest& spec, TableStatus status, const std::string& fault, double d_km,
                          const std::vector<std::string>& stop_lines) {
  std::string message = spec.origin + " (case " + spec.label + "): ";
  message += status == TableStatus::werf_stop ? "computation stopped: " : "arithmetic fault: ";
  message += fault + " at " + text(d_km) + " km; the rows before it are written";
  for (const std::string& line : stop_lines) message += "\n  " + line;
  return message;
}

}  // namespace

std::string refusal_origin(const CaseRequest& spec, const InvalidInput& refusal) {
  for (const auto& [field, column] : refused_fields) {
    if (field != refusal.field()) continue;
    // The value given last is the one the case holds.
    for (auto given = spec.given.rbegin(); given != spec.given.rend(); ++given)
      if (std::ranges::find(given->sets, column) != given->sets.end()) return given->where;
    // A higher height left at its default is refused against the lower one given.
    if (column == "h_upper")
      for (auto given = spec.given.rbegin(); given != spec.given.rend(); ++given)
        if (std::ranges::find(given->sets, "h_lower") != given->sets.end()) return given->where;
  }
  return spec.origin;
}

CaseOutcome refused_case(const CaseEntry& entry) { return {"", entry.errors, exit_status::bad_input}; }

CaseOutcome compute_case(Engine& engine, const CaseRequest& spec, const OutputLayout& layout) {
  CaseOutcome outcome;
  auto finish = [&](const auto& table) {
    outcome.messages = range_warnings(engine.current_case(), table.rows, spec.origin);
    if (table.status != TableStatus::complete) {
      outcome.messages.push_back(fault_message(spec, table.status, table.fault, table.fault_d_km, table.stop_lines));
      outcome.status = exit_status::fault;
    } else {
      for (const std::string& line : table.stop_lines)
        outcome.messages.push_back(spec.origin + ": note: " + std::string(trim(line)));
    }
    RowWriter writer(outcome.rows, layout, spec, table.rows.size());
    for (const auto& row : table.rows) writer.write(output_row(row));
    writer.finish(table.stop_lines);
  };
  try {
    if (spec.path.empty()) {
      engine.new_case(spec.inputs);
      finish(engine.table(spec.range, layout.accuracy));
    } else if (layout.accuracy == Accuracy::exact) {
      return {"", {spec.origin + " (case " + spec.label + "): exact accuracy is for a homogeneous ground, not a mixed path"},
              exit_status::bad_input};
    } else {
      finish(mixed_path_table(engine, spec.inputs, spec.path, spec.range));
    }
  } catch (const InvalidInput& refusal) {
    return {"", {refusal_origin(spec, refusal) + ": " + refusal.what()}, exit_status::bad_input};
  } catch (const ArithmeticFault& fault) {
    return {"", {spec.origin + " (case " + spec.label + "): arithmetic fault: " + fault.what()}, exit_status::fault};
  }
  return outcome;
}

}  // namespace terra::batch
