#pragma once

#include <cstdint>

#include "terra/numeric/fault.hpp"
#include "terra/numeric/real.hpp"

namespace terra {

namespace conversion_detail {

// The open interval of reals whose truncation is a 32-bit integer.
inline constexpr Ext int32_lower_exclusive = -2147483649.0L;
inline constexpr Ext int32_upper_exclusive = 2147483648.0L;

[[noreturn]] void conversion_overflow();

inline void check_int32_range(Ext x) {
  if (!(x > int32_lower_exclusive && x < int32_upper_exclusive)) conversion_overflow();
}

}  // namespace conversion_detail

// Integer part (truncation toward zero) of a computed real. A value outside
// the 32-bit range is an arithmetic overflow (FaultRaised is thrown) rather
// than an undefined conversion.
inline int32_t trunc_to_int(Ext x) {
  conversion_detail::check_int32_range(x);
  return static_cast<int32_t>(x);
}

}  // namespace terra
