#pragma once

#include "terra/numeric/complex.hpp"

namespace terra {

// Faddeeva function w(z) = exp(-z^2) erfc(-iz) in extended precision, for the
// recomputation of a distance whose single-precision value has lost its
// significance. Same devices as the single-precision function, carried to
// long-double accuracy: a Taylor series about the nearest point of a unit
// lattice held to 21 digits (|Re z| < 7.5, |Im z| < 3.5), the Laplace continued
// fraction beyond, and the same reflections into the other quadrants.
// Relative error against 40-digit values: below 3e-16 on the series lattice
// (its coefficient recurrence amplifies rounding by up to e^(2 |z0| |h|)),
// below 2e-19 beyond; below the real axis the reflection 2 exp(-z^2) - w(-z)
// adds the cancellation of its two terms. No range check: exp(-z^2) is
// formed in the extended range.
CExt werf_ext(const CExt& z);

}  // namespace terra
