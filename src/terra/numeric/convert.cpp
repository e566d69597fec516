#include "terra/numeric/convert.hpp"

namespace terra {

void conversion_detail::conversion_overflow() { throw FaultRaised{Fault::overflow}; }

int32_t floor_to_int(Ext x) { return trunc_to_int(floorl(x)); }

}  // namespace terra
