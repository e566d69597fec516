#include "terra/numeric/convert.hpp"

#include <cstring>
#include <limits>

#include "terra/numeric/fault.hpp"

namespace terra {
namespace {

// The open interval of reals whose truncation is a 32-bit integer.
constexpr Ext int32_lower_exclusive = -2147483649.0L;
constexpr Ext int32_upper_exclusive = 2147483648.0L;

}  // namespace

// The integer part is read off the extended value's fields (64-bit
// significand with its leading bit, 15-bit biased exponent, sign): the x87
// conversion would switch the rounding mode twice per call, which costs more
// than the whole of a short formula.
int32_t trunc_to_int(Ext x) {
  if (!(x > int32_lower_exclusive && x < int32_upper_exclusive)) report_fault(Fault::overflow);
  static_assert(std::numeric_limits<Ext>::digits == 64 && std::numeric_limits<Ext>::max_exponent == 16384,
                "the x87 extended format");
  uint64_t significand;
  uint16_t sign_exponent;
  std::memcpy(&significand, &x, sizeof significand);
  std::memcpy(&sign_exponent, reinterpret_cast<const unsigned char*>(&x) + sizeof significand, sizeof sign_exponent);
  const int binary_exp = (sign_exponent & 0x7fff) - 16383;  // |x| lies in [2^binary_exp, 2^(binary_exp + 1))
  if (binary_exp < 0) return 0;
  const auto magnitude = static_cast<int64_t>(significand >> (63 - binary_exp));  // binary_exp <= 31 here
  return static_cast<int32_t>((sign_exponent & 0x8000) != 0 ? -magnitude : magnitude);
}

int32_t floor_to_int(Ext x) { return trunc_to_int(floorl(x)); }

}  // namespace terra
