#pragma once

#include "terra/exact/unit_phasor.hpp"
#include "terra/numeric/complex.hpp"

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

// |z|^(3/2): the size of the phase (2/3) z^(3/2) of an Airy-type value at z,
// up to the factor 2/3.
inline Ext phase_size(const CExt& z) {
  const Ext r = abs(z);
  return r * sqrtl(r);
}

// The estimate of a sum that met a term beyond the range where its square
// (for its modulus) can be formed: no digit of it is known.
inline constexpr Ext no_digit_known = 1e30L;

// A term m e^(log_size + i phase) of a sum and its modulus, from |m|. A term
// below e^-11000 is zero (without the exponential's own underflow); one above
// e^5000 has no place in a sum of values whose moduli must be formed, and is
// reported instead.
struct Term {
  CExt value;
  Ext magnitude = 0;
  bool out_of_range = false;
};
inline Term scaled_term(const CExt& mantissa, Ext mantissa_abs, Ext log_size, Ext phase) {
  constexpr Ext smallest = -11000.0L, largest = 5000.0L;
  if (log_size < smallest) return {};
  if (log_size > largest) return {{}, 0, true};
  const Ext scale = log_size == 0 ? 1.0L : expl(log_size);
  return {mantissa * unit_phasor(phase) * scale, mantissa_abs * scale};
}

}  // namespace terra::exact
