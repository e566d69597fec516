#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

namespace terra::console {

// Conversions of one whole value token of list-directed input; each returns
// nothing when the token is not a value of that kind.

// An optional sign and decimal digits, within the 32-bit range.
std::optional<int32_t> parse_integer(std::string_view token);

// An optional sign, digits with an optional decimal point (at least one
// digit), and an optional exponent: the letter E or D (either case), an
// optional sign and digits. The decimal value is rounded correctly to single
// precision; one that rounds beyond the largest float is not a value, one
// below the smallest becomes a denormal number or zero.
std::optional<float> parse_real(std::string_view token);

// The repeat count r of r*c or r*: decimal digits, at least 1. A count above
// the 32-bit range is held as the largest int32 (it exceeds every list).
std::optional<int32_t> parse_repeat_count(std::string_view digits);

}  // namespace terra::console
