#include "terra/case/table.hpp"

#include <cfloat>
#include <cmath>
#include <cstdint>
#include <optional>

#include "terra/diffraction/method_4.hpp"
#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/flatearth/method_1.hpp"
#include "terra/flatearth/method_2_3.hpp"
#include "terra/numeric/physical_constants.hpp"
#include "terra/regime/select_method.hpp"

namespace terra {
namespace {

using console::DiagnosticSink;
using namespace console;

// The last distance of a table whose increment no longer moves the stored distance.
const Format distance_stalled{lit(" THE INCREMENT NO LONGER ADVANCES THE DISTANCE BEYOND"), F(9, 2),
                              lit(" KM: THE TABLE ENDS THERE.")};

// Runs the one method routine of the chosen method code.
void compute_attenuation(Run& run, DiagnosticSink& diagnostics) {
  RunControl& control = run.control;
  switch (run.norm.method_code) {
    case Method::ray_optics: return calc_method_1(run.atten_w, run.path, run.refl, diagnostics);
    case Method::flat_earth:
    case Method::flat_earth_curved: return calc_method_2_3(run.atten_w, run.norm, run.path, run.method_2, diagnostics);
    case Method::small_distance_series: return calc_method_4(run.atten_w, control.flag_m4, run.norm, run.method_4);
    case Method::residue_series:
      return calc_method_5(run.atten_w, control.flag_m5, run.norm, run.method_5, run.airy, diagnostics);
    case Method::contour_integral: break;
  }
  calc_method_6(run.atten_w, control.flag_m6, run.norm, run.path, run.method_6, run.airy, run.refl, diagnostics);
}

}  // namespace

const console::Format table_row = table_record.format();

void compute_distance(Run& run, DiagnosticSink& diagnostics) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  path.theta = path.d_km / path.a_eff_km;
  norm.x_dist = norm.m_param * path.theta;
  select_method(run.control.flag_m5, norm);
  compute_attenuation(run, diagnostics);
}

RowValues row_values(const Run& run) {
  const RunControl& control = run.control;
  RowValues row{};
  row.d_km = run.path.d_km;
  const Real db_dist = 20.0L * log10(row.d_km);
  // Free-space loss between isotropic antennas: 20 log10 f(MHz) + 20 log10 d(km) + its constant.
  const Ext s = (control.db_freq + db_dist) + constants::free_space_loss_db.held;
  row.fs_loss_db = s;
  const Ext w_abs = abs(CExt(run.atten_w));
  row.has_decibels = w_abs != 0;
  if (!row.has_decibels) return row;
  row.db_atten = 20.0L * log10(w_abs);
  row.e_dbu = (control.e0_dbu + row.db_atten) - db_dist;
  row.tx_loss_db = (s - row.db_atten) - constants::perfect_ground_gain_db.held;
  return row;
}

void write_row(const Run& run, Console& console) {
  const RowValues r = row_values(run);
  const auto decibels = [&r](Real value) { return r.has_decibels ? std::optional<float>(value.value()) : std::nullopt; };
  console.write_fixed<table_record>({r.d_km.value(), decibels(r.e_dbu), decibels(r.tx_loss_db), r.fs_loss_db.value()});
}

bool extended_path_taken(const Run& run) {
  switch (run.norm.method_code) {
    case Method::flat_earth: return run.method_2.extended_path;
    case Method::residue_series: return run.method_5.extended_path;
    case Method::contour_integral: return run.method_6.extended_path;
    default: return false;
  }
}

bool advance_distance(Run& run, DiagnosticSink& diagnostics) {
  PathParams& path = run.path;
  const RunControl& control = run.control;
  // The distance accumulates in single precision; the test uses the unrounded sum.
  const Ext next = path.d_km + control.d_step_km;
  const Real previous = path.d_km;
  path.d_km = next;
  if (next > control.d_max_km) return false;
  // An increment below the resolution of the stored distance would repeat
  // this row for ever: the table ends instead, and says so.
  if (path.d_km == previous) {
    diagnostics.write(distance_stalled, {previous});
    return false;
  }
  return true;
}

// A few units of rounding of a double, relative.
constexpr double last_distance_rounding = 4 * DBL_EPSILON;

void walk_exact_distances(const DistanceRange& range, Run& run, DiagnosticSink& diagnostics,
                          const std::function<bool(double)>& distance_done) {
  double previous = 0;
  for (std::uint64_t i = 0;; ++i) {
    double d_km = range.first_km + static_cast<double>(i) * range.step_km;
    // A sum within its rounding of the last distance is the last distance.
    if (std::fabs(d_km - range.last_km) <= last_distance_rounding * range.last_km) d_km = range.last_km;
    if (d_km > range.last_km) return;
    if (i > 0 && d_km <= previous) {
      diagnostics.write(distance_stalled, {Real(previous)});
      return;
    }
    run.path.d_km = Real(d_km);
    if (!distance_done(d_km)) return;
    previous = d_km;
  }
}

void start_pass(RunControl& control) {
  if (control.flag_m5 == 3) control.flag_m5 = 2;
  control.flag_m6 = 1;
}

}  // namespace terra
