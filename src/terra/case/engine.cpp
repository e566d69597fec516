#include <bit>
#include <cfloat>
#include <cmath>
#include <cstdint>
#include <string>
#include <string_view>

#include "terra/case/case_quantities.hpp"
#include "terra/case/exact_rows.hpp"
#include "terra/case/run.hpp"
#include "terra/case/shortest_text.hpp"
#include "terra/case/table.hpp"
#include "terra/case/validation.hpp"
#include "terra/console/line_recorder.hpp"
#include "terra/numeric/fault.hpp"
#include "terra/numeric/fp_environment.hpp"
#include "terra/numeric/physical_constants.hpp"
#include "terra/terra.hpp"

namespace terra {
namespace {

// A refused value: the member that holds it, its quantity in words and the rule.
struct Quantity {
  const char* field;
  std::string_view name;
};

[[noreturn]] void refuse(Quantity quantity, std::string_view rule, double value) {
  throw InvalidInput(quantity.field,
                     std::string(quantity.name) + " must be " + std::string(rule) + ", got " + shortest_text(value));
}

// A value as the dialog stores it. A number beyond the single-precision range
// cannot be typed there.
Real stored(double value, Quantity quantity) {
  if (!(std::fabs(value) <= FLT_MAX)) refuse(quantity, "a finite single-precision number", value);
  return Real(value);
}

Real checked(double value, Quantity quantity, std::string_view rule, bool (*valid)(Real)) {
  const Real held = stored(value, quantity);
  if (!valid(held)) refuse(quantity, rule, value);
  return held;
}

struct Heights {
  Real lower, upper;
};

Heights checked_heights(double h_lower_m, double h_upper_m) {
  const Real lower = checked(h_lower_m, {"h_lower_m", "lower antenna height"}, ">= 0 m", valid_lower_height);
  const Real upper = stored(h_upper_m, {"h_upper_m", "higher antenna height"});
  if (!valid_upper_height(upper, lower)) {
    refuse({"h_upper_m", "higher antenna height"},
           ">= the lower antenna height (" + shortest_text(lower.value()) + " m)", h_upper_m);
  }
  return {lower, upper};
}

struct Range {
  Real first, step, last;
};

Range checked_range(const DistanceRange& range) {
  return {checked(range.first_km, {"first_km", "first distance"}, "> 0 km", valid_first_distance),
          checked(range.step_km, {"step_km", "distance increment"}, "> 0 km", valid_distance_step),
          stored(range.last_km, {"last_km", "last distance"})};
}

bool same_bits(Real a, Real b) { return std::bit_cast<uint32_t>(a.value()) == std::bit_cast<uint32_t>(b.value()); }

// Whether a case's quantities are those derived from the held inputs: the
// stored values that derive_case reads, bit for bit, and the polarisation.
bool same_case_quantities(const CaseInputs& a, int32_t ipol_a, const CaseInputs& b, int32_t ipol_b) {
  return ipol_a == ipol_b && same_bits(a.freq_mhz, b.freq_mhz) && same_bits(a.erp_kw, b.erp_kw) &&
         same_bits(a.k_factor, b.k_factor) && same_bits(a.sigma_sm, b.sigma_sm) && same_bits(a.eps_r, b.eps_r);
}

// The whole table of a table handed over a row at a time, watched after each row.
template <class StreamTable>
Table collected(const RowWatch& watch, StreamTable&& stream_table) {
  Table table;
  TableEnd end = stream_table([&](Row&& row) {
    table.rows.push_back(std::move(row));
    if (watch) watch();
  });
  table.status = end.status;
  table.fault = std::move(end.fault);
  table.fault_d_km = end.fault_d_km;
  table.stop_lines = std::move(end.stop_lines);
  return table;
}

}  // namespace

struct Engine::State {
  Run run;
  Case held;
  Case typed;  // the case as given, unrounded: what exact tables compute
  std::optional<exact::ExactAttenuation> exact;  // made by the first exact table of a case
  console::LineRecorder diagnostics;
  bool derived = false;  // run's case quantities are derived from run.inputs (false only before the first case)

  exact::ExactAttenuation& exact_attenuation() {
    if (!exact) exact.emplace(exact_attenuation_of(typed));
    return *exact;
  }

  // The row of the distance just computed, with the lines written at it.
  Row row() {
    const RowValues values = row_values(run);
    Row r{};
    r.d_km = values.d_km.value();
    if (values.has_decibels) {
      r.e_dbu = values.e_dbu.value();
      r.tx_loss_db = values.tx_loss_db.value();
      r.db_atten = values.db_atten.value();
    }
    r.fs_loss_db = values.fs_loss_db.value();
    r.w = {run.atten_w.re, run.atten_w.im};
    r.method = run.norm.method_code;
    r.diagnostics = diagnostics.take_lines();
    return r;
  }

  // Inside the model's floating-point environment, computes the distances
  // that compute_table sets in turn, each row made by make_row and handed to
  // take_row: rows go out until a distance raises a fault or stops, which
  // ends the table after the rows before it. The work kept from the broken
  // distance is not trusted again: the case is derived afresh, as by a
  // new-case pass; so too after an exception from take_row, which leaves a
  // table half walked.
  template <class ComputeTable, class MakeRow>
  TableEnd compute(ComputeTable&& compute_table, MakeRow&& make_row, const RowSink& take_row) {
    TableEnd end;
    start_pass(run.control);
    diagnostics.take_lines();
    ModelFloatingPoint::clear();
    const auto end_with = [&](TableStatus status, std::string fault) {
      end.status = status;
      end.fault = std::move(fault);
      end.fault_d_km = run.path.d_km.value();
      end.stop_lines = diagnostics.take_lines();
      rederive();
    };
    try {
      compute_table([&] {
        if (const std::optional<Fault> fault = ModelFloatingPoint::raised()) {
          end_with(TableStatus::arithmetic_fault, fault_name(*fault));
          return false;
        }
        Row r = make_row();
        if (const std::optional<Fault> fault = ModelFloatingPoint::raised()) {
          end_with(TableStatus::arithmetic_fault, fault_name(*fault));
          return false;
        }
        take_row(std::move(r));
        // The flags are clear here but for what the caller's code raised.
        if (ModelFloatingPoint::raised()) ModelFloatingPoint::clear();
        return true;
      });
    } catch (const console::ComputationStopped&) {
      end_with(TableStatus::werf_stop, "complex exponential overflow in the error function");
    } catch (const FaultRaised& raised) {
      end_with(TableStatus::arithmetic_fault, fault_name(raised.fault));
    } catch (...) {
      rederive();
      throw;
    }
    // What the table's end wrote after its last row.
    if (end.status == TableStatus::complete) end.stop_lines = diagnostics.take_lines();
    return end;
  }

  // A fresh run of the held case: no work kept.
  void rederive() {
    const CaseInputs inputs = run.inputs;
    const RunControl range = run.control;
    const int32_t ipol = run.path.ipol;
    run = Run{};
    run.inputs = inputs;
    run.path.ipol = ipol;
    run.control.d_min_km = range.d_min_km;
    run.control.d_step_km = range.d_step_km;
    run.control.d_max_km = range.d_max_km;
    derive_case(run.inputs, run);
    derive_heights(run.inputs, run);
  }
};

Engine::Engine() : state_(std::make_unique<State>()) { new_case(Case{}); }
Engine::~Engine() = default;
Engine::Engine(Engine&&) noexcept = default;
Engine& Engine::operator=(Engine&&) noexcept = default;

void Engine::new_case(const Case& c) {
  const ModelFloatingPoint model;
  CaseInputs in = state_->run.inputs;
  in.freq_mhz = checked(c.freq_mhz, {"freq_mhz", "frequency"}, "> 0 MHz", valid_frequency);
  in.erp_kw = checked(c.erp_kw, {"erp_kw", "ERP"}, "> 0 kW", valid_power);
  const auto ipol = static_cast<int32_t>(c.polarisation);
  if (!valid_polarisation(ipol)) refuse({"polarisation", "polarisation"}, "1 (vertical) or 2 (horizontal)", ipol);
  in.k_factor = checked(c.k_factor, {"k_factor", "k factor"}, "> 0", valid_k_factor);
  in.sigma_sm = checked(c.sigma_sm, {"sigma_sm", "conductivity"}, "> 0 S/m", valid_conductivity);
  in.eps_r = checked(c.eps_r, {"eps_r", "relative permittivity"},
                     ">= 1 (no ground is less permittive than free space)", valid_ground_permittivity);
  const Heights heights = checked_heights(c.h_lower_m, c.h_upper_m);
  in.h_lower_m = heights.lower;
  in.h_upper_m = heights.upper;

  // Derived on a copy, so that a case beyond the range leaves the held one.
  Run& run = state_->run;
  const PathParams path = run.path;
  const NormParams norm = run.norm;
  const RunControl control = run.control;
  const CaseInputs inputs = run.inputs;
  ModelFloatingPoint::clear();
  // A file of cases often repeats a case with other heights or distances:
  // its quantities are then those held, and are not derived again.
  const bool same_case = state_->derived && same_case_quantities(in, ipol, run.inputs, run.path.ipol);
  run.inputs = in;
  run.path.ipol = ipol;
  if (same_case) {
    start_new_case(run.control);
  } else {
    derive_case(run.inputs, run);
  }
  derive_heights(run.inputs, run);
  if (const std::optional<Fault> fault = ModelFloatingPoint::raised()) {
    run.path = path;
    run.norm = norm;
    run.control = control;
    run.inputs = inputs;
    throw ArithmeticFault(std::string("the case's derived quantities raise ") + fault_name(*fault));
  }
  state_->derived = true;
  state_->typed = c;
  state_->exact.reset();
  state_->held = Case{in.freq_mhz.value(), in.erp_kw.value(), c.polarisation,
                      in.k_factor.value(),  in.sigma_sm.value(), in.eps_r.value(),
                      in.h_lower_m.value(), in.h_upper_m.value()};
}

void Engine::new_heights(double h_lower_m, double h_upper_m) {
  const ModelFloatingPoint model;
  const Heights heights = checked_heights(h_lower_m, h_upper_m);
  Run& run = state_->run;
  run.inputs.h_lower_m = heights.lower;
  run.inputs.h_upper_m = heights.upper;
  derive_heights(run.inputs, run);
  state_->held.h_lower_m = heights.lower.value();
  state_->held.h_upper_m = heights.upper.value();
  state_->typed.h_lower_m = h_lower_m;
  state_->typed.h_upper_m = h_upper_m;
  if (state_->exact) state_->exact->set_heights(h_lower_m, h_upper_m);
}

TableEnd Engine::table(const DistanceRange& range, const RowSink& take_row, Accuracy accuracy) {
  const ModelFloatingPoint model;
  const Range checked = checked_range(range);
  RunControl& control = state_->run.control;
  control.d_min_km = checked.first;
  control.d_step_km = checked.step;
  control.d_max_km = checked.last;
  State& s = *state_;
  if (accuracy == Accuracy::exact) {
    double d_km = 0;
    return s.compute(
        [&](const std::function<bool()>& row_done) {
          walk_exact_distances(range, s.run, s.diagnostics, [&](double d) {
            d_km = d;
            return row_done();
          });
        },
        [&] { return exact_row(s.exact_attenuation(), s.typed, d_km); }, take_row);
  }
  return s.compute([&](const std::function<bool()>& row_done) { run_table(s.run, s.diagnostics, row_done); },
                   [&] { return s.row(); }, take_row);
}

TableEnd Engine::table(std::span<const double> d_km, const RowSink& take_row, Accuracy accuracy) {
  const ModelFloatingPoint model;
  std::vector<Real> distances;
  distances.reserve(d_km.size());
  for (const double d : d_km) distances.push_back(checked(d, {"d_km", "distance"}, "> 0 km", valid_first_distance));
  State& s = *state_;
  // An exact table takes the distances as given; the distance of a fault is
  // reported as stored.
  std::size_t next = 0;
  const auto each_distance = [&](const std::function<bool()>& row_done, const std::function<void()>& compute) {
    for (next = 0; next < distances.size(); ++next) {
      s.run.path.d_km = distances[next];
      compute();
      if (!row_done()) return;
    }
  };
  if (accuracy == Accuracy::exact) {
    return s.compute([&](const std::function<bool()>& row_done) { each_distance(row_done, [] {}); },
                     [&] { return exact_row(s.exact_attenuation(), s.typed, d_km[next]); }, take_row);
  }
  return s.compute(
      [&](const std::function<bool()>& row_done) {
        each_distance(row_done, [&] { compute_distance(s.run, s.diagnostics); });
      },
      [&] { return s.row(); }, take_row);
}

Table Engine::table(const DistanceRange& range, const RowWatch& watch, Accuracy accuracy) {
  return collected(watch, [&](const RowSink& take_row) { return table(range, take_row, accuracy); });
}

Table Engine::table(std::span<const double> d_km, const RowWatch& watch, Accuracy accuracy) {
  return collected(watch, [&](const RowSink& take_row) { return table(d_km, take_row, accuracy); });
}

Table Engine::table(const DistanceRange& range, Accuracy accuracy) { return table(range, RowWatch{}, accuracy); }

Table Engine::table(std::span<const double> d_km, Accuracy accuracy) { return table(d_km, RowWatch{}, accuracy); }

const Case& Engine::current_case() const { return state_->held; }

double field_1kw_1km_dbu() { return static_cast<double>(constants::field_1kw_1km_dbu.exact); }

}  // namespace terra
