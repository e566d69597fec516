#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terra/console/format.hpp"

namespace terra::console {

// Field conversions: pure functions that append the w characters of one
// field to out. Fw.d and Ew.d work from the exact decimal expansion of the
// single-precision value, keep at most seven significant digits and round
// half up on the decimal digits; a text longer than w becomes w asterisks.
void append_fixed(std::string& out, float value, int width, int decimals);     // Fw.d
void append_exponent(std::string& out, float value, int width, int decimals);  // Ew.d
void append_integer(std::string& out, int32_t value, int width);               // Iw
void append_text(std::string& out, std::string_view value, int width);         // Aw

// Appends the field spec's conversion of value (whose kind must suit it).
void append_field(std::string& out, const FieldSpec& spec, const Value& value);

// Appends width asterisks: the field notation for a value it cannot show.
void append_unshowable(std::string& out, int width);

}  // namespace terra::console
