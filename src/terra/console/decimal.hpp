#pragma once

#include <bit>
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

// floor(significand x 2^binary_exp x 10^scale), exactly.
uint64_t scaled_floor(uint32_t significand, int binary_exp, int scale);

// The exact leading digits of a finite value, by integer arithmetic on the
// float's significand and binary exponent. Inline, so that the digits reach
// the field layout in registers rather than through a returned record.
inline DecimalDigits exact_decimal(float value) {
  constexpr uint32_t ten_pow_held = 100'000'000;  // 10^8: one digit more than held
  const uint32_t bits = std::bit_cast<uint32_t>(value);
  const uint32_t biased = (bits >> 23) & 0xffu;
  const uint32_t fraction = bits & 0x7fffffu;
  const uint32_t significand = biased == 0 ? fraction : fraction | 0x800000u;
  const int binary_exp = biased == 0 ? -149 : static_cast<int>(biased) - 150;
  if (significand == 0) return {0, 0, false};

  // |v| lies in [2^(top-1), 2^top); floor((top-1) log10 2) + 1 is then the
  // decimal exponent or one below it. 78913 / 2^18 is log10 2 to 7 digits,
  // exact enough over the float exponents.
  const int top = std::bit_width(significand) + binary_exp;
  int exponent = (((top - 1) * 78913) >> 18) + 1;
  uint64_t leading = scaled_floor(significand, binary_exp, decimal_digits_held - exponent);
  if (leading >= ten_pow_held) {
    leading /= 10;  // floor(floor(x) / 10) = floor(x / 10): still exact
    ++exponent;
  }
  return {static_cast<uint32_t>(leading), exponent, (bits >> 31) != 0};
}

}  // namespace terra::console
