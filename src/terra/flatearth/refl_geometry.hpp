#pragma once

#include "terra/case/records.hpp"
#include "terra/console/console.hpp"

namespace terra {

// Geometry of the direct and the specularly reflected ray over the sphere.
struct ReflGeom {
  Real horizon_sq_lower;  // 2 a h1 + h1^2, km^2
  Real horizon_sq_upper;  // 2 a h2 + h2^2, km^2
  Real r_direct_km;       // R0
  Real r_lower_km;        // r1: reflection point to lower antenna
  Real r_upper_km;        // r2: reflection point to higher antenna
};

// Sine of the grazing angle at the reflection point; fills geom.
void refl_geometry(Real& sin_psi, const PathParams& path, ReflGeom& geom, console::Console& console);

}  // namespace terra
