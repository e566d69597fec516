#pragma once

#include "terra/numeric/complex.hpp"

namespace terra::exact {

// The quantities of the smooth-sphere theory for one case, in extended
// precision from the inputs and the physical constants as given (nothing is
// rounded to single precision): the effective earth radius
// a = k_factor earth_radius_km, the wave number k = wave_number_per_km_mhz f
// (f in MHz), m = (k a / 2)^(1/3), the complex permittivity
// eps_c = eps_r - i conduction_per_mhz sigma / f, the surface impedance at
// grazing incidence Delta = sqrt(eps_c - 1)/eps_c (vertical) or
// sqrt(eps_c - 1) (horizontal), and q = -i m Delta.
struct SphereCase {
  Ext a_km = 0;
  Ext k_per_km = 0;
  Ext m = 0;
  CExt q;
};

SphereCase sphere_case(Ext freq_mhz, bool vertical, Ext k_factor, Ext sigma_sm, Ext eps_r);

// X = m d / a.
inline Ext normalised_distance(const SphereCase& c, Ext d_km) { return c.m * d_km / c.a_km; }
// y = k h / m.
inline Ext normalised_height(const SphereCase& c, Ext h_m) { return c.k_per_km * (h_m / 1000) / c.m; }

// The small-angle theory holds for k d >= 10 (beyond the near field) and
// (h_lower + h_upper)/d <= 0.1 (paths that are not steep).
bool within_domain(const SphereCase& c, Ext d_km, Ext h_lower_m, Ext h_upper_m);

}  // namespace terra::exact
