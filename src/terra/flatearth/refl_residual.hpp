#pragma once

#include "terra/flatearth/refl_geometry.hpp"

namespace terra {

// The specular condition for a trial sine s of the grazing angle over a
// sphere of radius a_km: the legs r1, r2 along which a ray leaving the
// surface at that angle reaches the heights of the two antennas close the
// triangle with the direct ray R0 when the angle between them is pi - 2 psi,
// so the law of cosines gives the residual
//   ((r1 + r2)^2 - 4 r1 r2 s^2) - R0^2,
// zero at the reflection point. Reads the horizon squares and R0 of geom and
// leaves the two legs in geom.r_lower_km and geom.r_upper_km.
Real refl_residual(const Real& s, Real a_km, ReflGeom& geom);

}  // namespace terra
