#pragma once

#include <cstdint>

#include "terra/numeric/real.hpp"

namespace terra {

// Integer part (truncation toward zero) of a computed real. A value outside
// the 32-bit range is an arithmetic overflow: the program stops with the
// arithmetic-fault report rather than carry an undefined conversion.
int32_t trunc_to_int(Ext x);

// Largest integer not above x, with the same range check.
int32_t floor_to_int(Ext x);

}  // namespace terra
