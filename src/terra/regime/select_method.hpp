#pragma once

#include <cstdint>

#include "terra/records/records.hpp"

namespace terra {

// Chooses the calculation method of the current distance from |q|, X and the
// normalised heights by a fixed tree of comparisons, and stores it in
// norm.method_code. flag_m5 equal to 3 (method 5 already used in this table)
// returns method 5 at once.
void select_method(const int32_t& flag_m5, NormParams& norm);

}  // namespace terra
