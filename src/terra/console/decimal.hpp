#pragma once

#include <cstdint>

namespace terra::console {

// The leading decimal digits of a single-precision value, taken exactly from
// its decimal expansion: |v| = 0.D1 D2 D3 ... x 10^exponent with D1 != 0.
// leading holds D1 ... D8 as an integer in [10^7, 10^8), truncated (not
// rounded), which is all that rounding to at most seven digits looks at: the
// eighth digit decides, whatever follows it. Zero has leading 0, exponent 0.
struct DecimalDigits {
  uint32_t leading;
  int exponent;
  bool negative;  // true for a value below zero (never for zero or -0)
};

inline constexpr int decimal_digits_held = 8;

// The exact leading digits of a finite value, by integer arithmetic on the
// float's significand and binary exponent.
DecimalDigits exact_decimal(float value);

}  // namespace terra::console
