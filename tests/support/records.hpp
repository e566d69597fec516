#pragma once

#include "terra/records/records.hpp"

namespace terra::testing {

// The normalised quantities of a distance: q, X and the two heights; the rest
// as a fresh record holds them.
inline NormParams norm_for(Complex q, float x, float y_upper, float y_lower) {
  NormParams norm;
  norm.q_imp = q;
  norm.x_dist = x;
  norm.y_upper = y_upper;
  norm.y_lower = y_lower;
  return norm;
}

// The geometry of a path over the true earth radius (6367.39 km): heights,
// distance and its central angle.
inline PathParams path_over_earth(float h_lower_km, float h_upper_km, float d_km) {
  PathParams path;
  path.a_eff_km = 6367.39f;
  path.h_lower_km = h_lower_km;
  path.h_upper_km = h_upper_km;
  path.d_km = d_km;
  path.theta = path.d_km / path.a_eff_km;
  return path;
}

}  // namespace terra::testing
