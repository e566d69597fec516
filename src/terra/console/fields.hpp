#pragma once

#include <cstdint>
#include <string>
#include <string_view>

#include "terra/console/decimal.hpp"
#include "terra/console/fixed_digits.hpp"
#include "terra/console/format.hpp"

namespace terra::console {

// Field conversions: pure functions that append the w characters of one
// field to out. Every numeric field is right-justified with leading blanks;
// a text longer than w is cut to its first w characters.
//
// Fw.d and Ew.d work from the exact decimal expansion of the single-precision
// value, keep at most seven significant digits (zeros after them), round half
// up on the decimal digits and write no 0 before the point. A value that
// rounds to zero in Fw.d keeps its minus sign; one below 10^-(d+1), whose
// digits all lie beyond the one that rounds, shows as zero without a sign.
void append_fixed(std::string& out, float value, int width, int decimals);     // Fw.d
void append_exponent(std::string& out, float value, int width, int decimals);  // Ew.d
void append_integer(std::string& out, int32_t value, int width);               // Iw
void append_text(std::string& out, std::string_view value, int width);         // Aw

// Fw.d in place, for a record built straight into its output, is put_fixed
// of fixed_digits.hpp.

// The layouts of Fw.d and Ew.d on given digits (the float forms above call
// these on exact_decimal of their value). The Ew.d exponent has a letter E,
// a sign and two digits, or, beyond 99, a sign and three digits.
void append_fixed(std::string& out, const DecimalDigits& value, int width, int decimals);
void append_exponent(std::string& out, const DecimalDigits& value, int width, int decimals);

// Appends the field spec's conversion of value. A value whose kind does not
// suit the field cannot be shown, like Value::unshowable().
void append_field(std::string& out, const FieldSpec& spec, const Value& value);

// What a field shows for a value it cannot show: width asterisks.
void append_unshowable(std::string& out, int width);

}  // namespace terra::console
