#include "terra/exact/exact_attenuation.hpp"

#include "terra/exact/mode_root_ext.hpp"

namespace terra::exact {
namespace {

// Beyond this many modes the integral along its rays costs less than the
// series (about as many nodes as the two rays hold).
constexpr Ext series_preferred_modes = 300;

}  // namespace

ExactAttenuation::ExactAttenuation(const SphereCase& c)
    : case_(c), series_(c.q), integral_(c.q, mode_root_ext(0, c.q), c.m) {
  set_heights(0, 0);
}

void ExactAttenuation::set_heights(Ext h_lower_m, Ext h_upper_m) {
  h_lower_m_ = h_lower_m;
  h_upper_m_ = h_upper_m;
  y_lower_ = normalised_height(case_, h_lower_m);
  y_upper_ = normalised_height(case_, h_upper_m);
  series_.set_heights(y_upper_, y_lower_);
  integral_.set_heights(y_upper_, y_lower_);
}

Estimate ExactAttenuation::series(Ext d_km) { return series_.attenuation(normalised_distance(case_, d_km)); }
Estimate ExactAttenuation::integral(Ext d_km) { return integral_.attenuation(normalised_distance(case_, d_km)); }

ExactValue ExactAttenuation::at(Ext d_km) {
  const Ext x = normalised_distance(case_, d_km);
  const bool series_can_end = series_.ends_within_limit(x);
  const bool series_first = series_can_end && x >= sqrtl(y_upper_) + sqrtl(y_lower_) &&
                            series_.modes_to_converge(x) <= series_preferred_modes;
  const Method first = series_first ? Method::residue_series : Method::contour_integral;
  const auto evaluate = [&](Method r) {
    return r == Method::residue_series ? series_.attenuation(x) : integral_.attenuation(x);
  };

  Estimate best = evaluate(first);
  Method chosen = first;
  const Method other = series_first ? Method::contour_integral : Method::residue_series;
  if (best.relative_error > target_error && (other == Method::contour_integral || series_can_end)) {
    const Estimate second = evaluate(other);
    if (second.relative_error < best.relative_error) {
      best = second;
      chosen = other;
    }
  }
  return {best.value, chosen, best.relative_error, within_domain(case_, d_km, h_lower_m_, h_upper_m_)};
}

}  // namespace terra::exact
