#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// A value that may leave the single-precision range, held as a complex
// mantissa and an integer exponent of e: value = mantissa * e^exponent.
// Exponents are combined as integers and applied once, when a term is formed.
struct Split {
  Complex mantissa;
  int32_t exponent = 0;
};

// e^n as an extended real, for applying an integer sum of exponents once.
inline Ext exp_int(int64_t n) { return expl(static_cast<Ext>(n)); }

}  // namespace terra
