#include "terra/case/case_quantities.hpp"

#include "terra/regime/surface_impedance.hpp"

namespace terra {
namespace {

// The earth's radius in km as the propagation curves take it (close to the
// meridional mean radius, 6367.4 km).
constexpr float earth_radius_km = 6367.39f;
// Free-space wave number per MHz in 1/km: 2 pi / c with c = 0.2997925 km/us
// (2 pi / c = 20.958450), held as 20.95844.
constexpr float wave_number_per_mhz = 20.95844f;
// The field of a short vertical antenna on a perfectly conducting plane
// radiating 1 kW, 300 mV/m at 1 km, in dB above 1 uV/m: 20 log10(300 000).
constexpr float e0_1kw_1km_dbu = 109.54f;
// The ground's conduction term sigma / (omega eps0) = 60 lambda sigma with
// lambda = 300 / f(MHz) m, that is 18 000 sigma / f(MHz) (c taken as 3e8 m/s).
constexpr Ext conduction_per_mhz = 18000.0L;

}  // namespace

void derive_case(const CaseInputs& in, Run& run) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  RunControl& control = run.control;

  path.a_eff_km = in.k_factor * earth_radius_km;
  const Ext k_wave = in.freq_mhz * wave_number_per_mhz;  // carried unrounded into m
  path.k_wave = k_wave;
  // m = (k a / 2)^(1/3) with the exponent held in single precision.
  norm.m_param = powl(k_wave * path.a_eff_km / 2.0L, 0.3333333f);
  control.e0_dbu = 10.0L * log10(in.erp_kw) + e0_1kw_1km_dbu;
  control.db_freq = 20.0L * log10(in.freq_mhz);
  path.eps_c = Complex(in.eps_r, -(in.sigma_sm * conduction_per_mhz / in.freq_mhz));
  path.delta_imp = surface_impedance(path.eps_c, polarisation_of(path.ipol), 1.0f);
  // q = -i m delta.
  const Ext q_im = -(norm.m_param * static_cast<Ext>(path.delta_imp.re));
  norm.q_imp = Complex(norm.m_param * static_cast<Ext>(path.delta_imp.im), q_im);
  norm.q_abs = sqrtl(static_cast<Ext>(norm.q_imp.re) * norm.q_imp.re + q_im * q_im);
  start_new_case(control);
}

void start_new_case(RunControl& control) {
  control.flag_m4 = 1;
  control.flag_m5 = 1;
}

void derive_heights(const CaseInputs& in, Run& run) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  path.h_lower_km = in.h_lower_m / 1000.0L;
  path.h_upper_km = in.h_upper_m / 1000.0L;
  norm.y_lower = path.k_wave * path.h_lower_km / norm.m_param;
  norm.y_upper = path.k_wave * path.h_upper_km / norm.m_param;
}

}  // namespace terra
