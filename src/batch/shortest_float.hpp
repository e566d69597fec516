#pragma once

#include <cstddef>

namespace terra::batch {

// The room write_shortest needs at out: its longest text, "-1.1754944e-38",
// takes 14 characters, but it copies in fixed-size pieces beyond the end.
inline constexpr std::size_t shortest_float_length = 32;

// Writes the shortest decimal text that reads back (rounding to nearest,
// ties to even) to the same single-precision value, and returns its end:
// of the shortest digit strings inside the value's rounding interval the one
// nearest the value (on a tie the even one), then in fixed or scientific
// form, whichever is shorter (fixed on a tie), the scientific exponent with
// a sign and at least two digits. The same characters as std::to_chars of
// the float (checked for all 2^32 values by tools/shortest_float_compare),
// at a fraction of the cost. out must have room for shortest_float_length
// bytes, of which those beyond the returned end are left unspecified.
char* write_shortest(char* out, float value);

}  // namespace terra::batch
