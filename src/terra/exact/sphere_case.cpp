/*
 * Turns the inputs of one case into the lengths and the complex q that scale the theory, and tests
 * whether a path lies within its range.
 */
#include "terra/exact/sphere_case.hpp"

namespace terra::exact {
namespace {

constexpr Ext earth_radius_km = 6367.39L;
constexpr Ext wave_number_per_km_mhz = 20.95844L;
constexpr Ext conductivity_term = 18000.0L;  // Im eps_c = -18000 sigma / f, f in MHz
constexpr Ext least_kd = 10.0L;
constexpr Ext steepest_path = 0.1L;

}  // namespace

SphereCase sphere_case(Ext freq_mhz, bool vertical, Ext k_factor, Ext sigma_sm, Ext eps_r) {
  SphereCase c;
  c.a_km = k_factor * earth_radius_km;
  c.k_per_km = freq_mhz * wave_number_per_km_mhz;
  c.m = cbrtl(c.k_per_km * c.a_km / 2);
  const CExt eps_c{eps_r, -conductivity_term * sigma_sm / freq_mhz};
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
