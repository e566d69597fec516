#pragma once

#include <cmath>

#include "terra/numeric/complex.hpp"
#include "terra/numeric/unit_phasor.hpp"

namespace terra {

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

}  // namespace terra
