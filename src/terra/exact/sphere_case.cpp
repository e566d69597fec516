#include "terra/exact/sphere_case.hpp"

#include "terra/numeric/physical_constants.hpp"

namespace terra::exact {
namespace {

constexpr Ext least_kd = 10.0L;
constexpr Ext steepest_path = 0.1L;

}  // namespace

SphereCase sphere_case(Ext freq_mhz, bool vertical, Ext k_factor, Ext sigma_sm, Ext eps_r) {
  SphereCase c;
  c.a_km = k_factor * constants::earth_radius_km.exact;
  c.k_per_km = freq_mhz * constants::wave_number_per_km_mhz.exact;
  c.m = cbrtl(c.k_per_km * c.a_km / 2);
  const CExt eps_c{eps_r, -constants::conduction_per_mhz * sigma_sm / freq_mhz};
  const CExt root = sqrt(eps_c - CExt{1, 0});
  const CExt delta = vertical ? root / eps_c : root;
  c.q = CExt{0, -c.m} * delta;
  return c;
}

bool within_domain(const SphereCase& c, Ext d_km, Ext h_lower_m, Ext h_upper_m) {
  // Heights are in metres, hence the 1000. At 1 MHz the first test needs d of about 0.48 km.
  return c.k_per_km * d_km >= least_kd && (h_lower_m + h_upper_m) / 1000 <= steepest_path * d_km;
}

}  // namespace terra::exact
