#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// Normalised surface impedance of the homogeneous ground for a plane wave at
// grazing angle psi, from the complex permittivity eps_c and c = cos psi:
// sqrt(eps_c - c^2) / eps_c for vertical polarisation (ipol 1), sqrt(eps_c - c^2)
// for any other ipol (horizontal).
Complex surface_impedance(const Complex& eps_c, int32_t ipol, Real c);

}  // namespace terra
