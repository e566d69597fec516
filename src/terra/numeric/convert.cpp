/*
 * Holds the throw behind the range check of the inline conversions.
 */
#include "terra/numeric/convert.hpp"

namespace terra {

void conversion_detail::conversion_overflow() { throw FaultRaised{Fault::overflow}; }

}  // namespace terra
