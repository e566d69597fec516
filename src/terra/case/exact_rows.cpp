#include "terra/case/exact_rows.hpp"

#include <cmath>

#include "terra/numeric/physical_constants.hpp"

namespace terra {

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
  const long double fs_loss = 20 * log10l(typed.freq_mhz) + db_dist + constants::free_space_loss_db.exact;
  r.fs_loss_db = static_cast<double>(fs_loss);
  const long double w_abs = known ? abs(v.w) : 0;
  if (w_abs > 0) {
    r.w = {static_cast<double>(v.w.re), static_cast<double>(v.w.im)};
    const long double db_atten = 20 * log10l(w_abs);
    r.db_atten = static_cast<double>(db_atten);
    r.e_dbu = static_cast<double>(constants::field_1kw_1km_dbu.exact + 10 * log10l(typed.erp_kw) + db_atten - db_dist);
    r.tx_loss_db = static_cast<double>(fs_loss - db_atten - constants::perfect_ground_gain_db.exact);
  }
  r.method = v.representation;
  r.exact = ExactEstimate{static_cast<double>(std::fmin(v.relative_error, 1.0L)), v.within_domain};
  return r;
}

}  // namespace terra
