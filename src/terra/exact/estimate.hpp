#pragma once

#include "terra/diffraction/airy_ext.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/scaled_term.hpp"

namespace terra::exact {

// A value of the attenuation integral or series, with an estimate of its
// error relative to |value| (rounding, truncation and quadrature together).
// A representation that could not reach its own tolerance says so by a
// large estimate, never by a silent value.
struct Estimate {
  CExt value;
  Ext relative_error = 0;
};

// The estimated relative error of one term or node value: the extended
// rounding of its factors and the conditioning of its exponentials, whose
// phases of size |phase| carry an absolute error of |phase| roundings.
inline Ext rounding_of(Ext phase) { return 4e-19L * (16 + phase); }

// The estimate of a sum that met a term beyond the range where its square
// (for its modulus) can be formed: no digit of it is known.
inline constexpr Ext no_digit_known = 1e30L;

}  // namespace terra::exact
