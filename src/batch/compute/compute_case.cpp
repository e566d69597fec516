#include "batch/compute/compute_case.hpp"

#include <algorithm>
#include <utility>

#include "batch/output/number_text.hpp"
#include "batch/compute/table_beside.hpp"
#include "batch/output/utf8_text.hpp"
#include "batch/input/values.hpp"
#include "terra/mixed_path.hpp"
#include "terra/stated_range.hpp"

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

// The nearest and the farthest distance of the rows written.
struct DistanceSpan {
  std::optional<double> nearest, farthest;
  void add(double d_km) {
    if (!nearest || d_km < *nearest) nearest = d_km;
    if (!farthest || d_km > *farthest) farthest = d_km;
  }
};

// The warnings of a case computed outside the stated range, from where it was given.
std::vector<std::string> range_warnings(const Case& held, const DistanceSpan& distances, const std::string& origin) {
  std::vector<std::string> warnings;
  for (const std::string& line : outside_stated_range(held, distances.nearest, distances.farthest))
    warnings.push_back(origin + ": warning: " + line);
  return warnings;
}

// Whether a table is long enough to gain from computing its rows beside
// their writing: a thousand rows take about a millisecond, ten times what
// starting a thread and handing the rows over cost.
bool worth_a_thread(const DistanceRange& range) {
  constexpr double rows_worth_a_thread = 1000;
  return (range.last_km - range.first_km) / range.step_km + 1 >= rows_worth_a_thread;
}

std::string fault_message(const CaseRequest& spec, TableStatus status, const std::string& fault, double d_km,
                          const std::vector<std::string>& stop_lines) {
  std::string message = spec.origin + " (case " + visible(spec.label) + "): ";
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
      if (given->sets(column)) return spec.where(*given);
    // A higher height left at its default is refused against the lower one given.
    if (column == "h_upper")
      for (auto given = spec.given.rbegin(); given != spec.given.rend(); ++given)
        if (given->sets("h_lower")) return spec.where(*given);
  }
  return spec.origin;
}

CaseOutcome refused_case(const CaseEntry& entry) { return {"", entry.errors, exit_status::bad_input}; }

CaseOutcome compute_case(Engine& engine, const CaseRequest& spec, const OutputLayout& layout,
                         const TextSink& take_block, bool compute_beside) {
  CaseOutcome outcome;
  RowWriter writer(outcome.rows, layout, spec, take_block);
  DistanceSpan distances;
  auto write = [&](const auto& row) {
    distances.add(row.d_km);
    writer.write(output_row(row));
  };
  auto finish = [&](const auto& end) {
    outcome.messages = range_warnings(engine.current_case(), distances, spec.origin);
    if (end.status != TableStatus::complete) {
      outcome.messages.push_back(fault_message(spec, end.status, end.fault, end.fault_d_km, end.stop_lines));
      outcome.status = exit_status::fault;
    } else {
      for (const std::string& line : end.stop_lines)
        outcome.messages.push_back(spec.origin + ": note: " + std::string(trim(line)));
    }
    writer.finish(end.stop_lines);
  };
  try {
    if (spec.path.empty()) {
      engine.new_case(spec.inputs);
      const RowSink take_row = [&](Row&& row) { write(row); };
      finish(compute_beside && worth_a_thread(spec.range) ? table_beside(engine, spec.range, take_row, layout.accuracy)
                                                          : engine.table(spec.range, take_row, layout.accuracy));
    } else {
      const MixedPathTable table = mixed_path_table(engine, spec.inputs, spec.path, spec.range, {}, layout.accuracy);
      for (const MixedPathRow& row : table.rows) write(row);
      finish(table);
    }
  } catch (const InvalidInput& refusal) {
    // Refused before any row, so nothing has been handed on.
    return {"", {refusal_origin(spec, refusal) + ": " + refusal.what()}, exit_status::bad_input};
  } catch (const ArithmeticFault& fault) {
    return {"", {spec.origin + " (case " + visible(spec.label) + "): arithmetic fault: " + fault.what()}, exit_status::fault};
  }
  return outcome;
}

}  // namespace terra::batch
