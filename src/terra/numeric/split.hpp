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

// exp_int that remembers its last exponent and value. The exponent of a kept
// term (one mode of a series, say) changes only every few dozen distances of
// a table, so most calls cost a comparison; the value is exp_int's, always.
class ExpIntMemo {
 public:
  Ext at(int64_t n) {
    if (n != n_) {
      n_ = n;
      value_ = exp_int(n);
    }
    return value_;
  }

 private:
  int64_t n_ = 0;
  Ext value_ = 1.0L;  // e^0, exactly
};

}  // namespace terra
