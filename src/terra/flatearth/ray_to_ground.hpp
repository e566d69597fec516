#pragma once

#include "terra/numeric/real.hpp"

namespace terra {

// The straight ray from an antenna at height h_km above a sphere of radius
// a_km to the surface point at central angle phi/2 from the antenna's foot
// (phi is the central angle of a whole path whose reflection point lies
// halfway). Writes the length of the ray into r_km and the sine of its
// elevation above the local horizontal at the surface point into sin_psi
// (negative beyond the antenna's horizon).
//
// For small angles and heights (phi < 0.02, u = 2 (h/(a phi))^2 + h/(2a) <
// 0.01) the depression angle at the antenna comes from the series of
// arccos(1 - v'), which keeps the digits that the difference of two angles
// near pi/2 in the exact triangle would lose.
void ray_to_ground(Real a_km, Real phi, Real h_km, Real& sin_psi, Real& r_km);

}  // namespace terra
