#pragma once

#include "terra/codes.hpp"
#include "terra/numeric/complex.hpp"

namespace terra {

// Normalised surface impedance of the homogeneous ground for a plane wave at
// grazing angle psi, from the complex permittivity eps_c and c = cos psi:
// sqrt(eps_c - c^2) / eps_c for vertical polarisation, sqrt(eps_c - c^2) for
// horizontal.
Complex surface_impedance(const Complex& eps_c, Polarisation polarisation, Real c);

}  // namespace terra
