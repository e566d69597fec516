#include "terra/case/exact_rows.hpp"

#include <cmath>

namespace terra {
namespace {

constexpr long double reference_field_dbu = 109.54L;  // field of 1 kW at 1 km over perfect ground
constexpr long double free_space_loss_constant_db = 32.45L;
constexpr long double perfect_ground_gain_db = 6.02L;

}  // namespace

exact::ExactAttenuation exact_attenuation_of(const Case& typed) {
  exact::ExactAttenuation a(exact::sphere_case(typed.freq_mhz, typed.polarisation == Polarisation::vertical,
                                               typed.k_factor, typed.sigma_sm, typed.eps_r));
  a.set_heights(typed.h_lower_m, typed.h_upper_m);
  return a;
}

Row exact_row(exact::ExactAttenuation& attenuation, const Case& typed, double d_km) {
  const exact::ExactValue v = attenuation.at(d_km);
  const bool known = v.relative_error < 1;
  Row r{};
  r.d_km = d_km;
  const long double db_dist = 20 * log10l(d_km);
  const long double fs_loss = 20 * log10l(typed.freq_mhz) + db_dist + free_space_loss_constant_db;
  r.fs_loss_db = static_cast<double>(fs_loss);
  const long double w_abs = known ? abs(v.w) : 0;
  if (w_abs > 0) {
    r.w = {static_cast<double>(v.w.re), static_cast<double>(v.w.im)};
    const long double db_atten = 20 * log10l(w_abs);
    r.db_atten = static_cast<double>(db_atten);
    r.e_dbu = static_cast<double>(reference_field_dbu + 10 * log10l(typed.erp_kw) + db_atten - db_dist);
    r.tx_loss_db = static_cast<double>(fs_loss - db_atten - perfect_ground_gain_db);
  }
  r.method = v.representation;
  r.exact = ExactEstimate{static_cast<double>(std::fmin(v.relative_error, 1.0L)), v.within_domain};
  return r;
}

}  // namespace terra
