#pragma once

#include "terra/console/diagnostic_sink.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Geometry of the direct and the specularly reflected ray over the sphere.
// Lengths in km.
struct ReflGeom {
  Real horizon_sq_lower;  // 2 a h1 + h1^2, km^2
  Real horizon_sq_upper;  // 2 a h2 + h2^2, km^2
  Real r_direct_km;       // R0
  Real r_lower_km;        // r1: reflection point to lower antenna
  Real r_upper_km;        // r2: reflection point to higher antenna
};

// The direct ray and the ray reflected specularly once by the sphere between
// the antennas of path (radius a_eff_km, heights h_lower_km <= h_upper_km,
// distance d_km, central angle theta): writes the sine of the grazing angle at
// the reflection point into sin_psi and fills every field of geom.
//   no line of sight (L1 + L2 <= d): sin psi = 0, R0 = d, legs d/2 each;
//   equal heights (h2/h1 - 1 < 1e-6): reflection at the midpoint;
//   lower antenna on the ground: reflection at its foot, r1 = 0, r2 = R0;
//   otherwise sin psi is the root of the reflection residual by Brent's
//   method inside a bracket from the midpoint, foot and flat-earth values;
//   the root finder's diagnostics go to diagnostics.
void refl_geometry(Real& sin_psi, const PathParams& path, ReflGeom& geom, console::DiagnosticSink& diagnostics);

}  // namespace terra
