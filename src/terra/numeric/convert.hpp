#pragma once

#include <cstdint>

#include "terra/numeric/fault.hpp"
#include "terra/numeric/real.hpp"

namespace terra {

namespace conversion_detail {

// The open interval of reals whose truncation is a 32-bit integer.
inline constexpr Ext int32_lower_exclusive = -2147483649.0L;
inline constexpr Ext int32_upper_exclusive = 2147483648.0L;

// 1.5 x 2^63: a sum with a value of magnitude below 2^62 lies in [2^63, 2^64),
// where the extended format's unit in the last place is 1.
inline constexpr Ext rounding_shift = 0x1.8p63L;

[[noreturn]] void conversion_overflow();

inline void check_int32_range(Ext x) {
  if (!(x > int32_lower_exclusive && x < int32_upper_exclusive)) conversion_overflow();
}

}  // namespace conversion_detail

// Integer part (truncation toward zero) of a computed real. A value outside
// the 32-bit range is an arithmetic overflow (FaultRaised is thrown) rather
// than an undefined conversion.
//
// The x87 conversion to an integer would switch the rounding mode twice per
// call, which costs more than a short formula, and these conversions sit in
// the per-mode work of the series. Instead the value is rounded to an integer
// in the extended format (to nearest, by the shift above), moved one toward
// zero if rounding went away from it, and converted through double, which
// holds every 32-bit integer exactly. Inline, so that the extended value
// need not pass through memory.
inline int32_t trunc_to_int(Ext x) {
  conversion_detail::check_int32_range(x);
  Ext whole = (x + conversion_detail::rounding_shift) - conversion_detail::rounding_shift;
  if (x >= 0 && whole > x) whole = whole - 1;
  if (x < 0 && whole < x) whole = whole + 1;
  return static_cast<int32_t>(static_cast<double>(whole));
}

// The same for a stored single-precision value (a direct SSE conversion).
inline int32_t trunc_to_int(float x) {
  conversion_detail::check_int32_range(x);
  return static_cast<int32_t>(x);
}

}  // namespace terra
