#include "terra/numeric/convert.hpp"

#include "terra/numeric/fault.hpp"

namespace terra {
namespace {

// The open interval of reals whose truncation is a 32-bit integer.
constexpr Ext int32_lower_exclusive = -2147483649.0L;
constexpr Ext int32_upper_exclusive = 2147483648.0L;

}  // namespace

int32_t trunc_to_int(Ext x) {
  if (!(x > int32_lower_exclusive && x < int32_upper_exclusive)) report_fault(Fault::overflow);
  return static_cast<int32_t>(x);
}

int32_t floor_to_int(Ext x) { return trunc_to_int(floorl(x)); }

}  // namespace terra
