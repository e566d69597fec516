#include "terra/case/case_quantities.hpp"

#include "terra/numeric/physical_constants.hpp"
#include "terra/regime/surface_impedance.hpp"

namespace terra {

void derive_case(const CaseInputs& in, Run& run) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  RunControl& control = run.control;

  path.a_eff_km = in.k_factor * constants::earth_radius_km.held;
  const Ext k_wave = in.freq_mhz * constants::wave_number_per_km_mhz.held;  // carried unrounded into m
  path.k_wave = k_wave;
  // m = (k a / 2)^(1/3) with the exponent held in single precision.
  norm.m_param = powl(k_wave * path.a_eff_km / 2.0L, 0.3333333f);
  control.e0_dbu = 10.0L * log10(in.erp_kw) + constants::field_1kw_1km_dbu.held;
  control.db_freq = 20.0L * log10(in.freq_mhz);
  path.eps_c = Complex(in.eps_r, -(in.sigma_sm * constants::conduction_per_mhz / in.freq_mhz));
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
