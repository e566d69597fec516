#pragma once

#include <array>
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "terra/console/decimal.hpp"

namespace terra::console {

// Fw.d of a value below 10^(7 - d), in place: the fast path of put_fixed,
// inline so that a record of such fields is built without a call a field.
//
// Such a value has n = e + d shown digits, at most seven, so every one is
// kept: they are the value times 10^d, rounded half up on the next digit, and
// need no decimal exponent. With f the exact floor of |v| 10^(d+1) they are
// (f + 5) / 10, and f = 0 is |v| < 10^(-d-1), that is e < -d: the unsigned
// zero. (A value times 10^(d+1) is below 10^8, and its significand times
// 5^(d+1) below 2^43.)
namespace fixed_digits {

inline constexpr int max_decimals = 7;

inline constexpr std::array<float, max_decimals + 1> limit = {1e7f, 1e6f, 1e5f, 1e4f, 1e3f, 1e2f, 1e1f, 1e0f};
inline constexpr std::array<uint64_t, max_decimals + 2> pow5 = {1,     5,      25,     125,    625,
                                                                3'125, 15'625, 78'125, 390'625};
inline constexpr std::array<uint32_t, max_decimals + 2> pow10 = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// Whether Fw.d shows every digit of value this way (never for an infinity
// or a NaN, which fail the comparison).
inline bool applies(float value, int decimals) {
  return static_cast<unsigned>(decimals) <= max_decimals && std::fabs(value) < limit[decimals];
}

// floor(magnitude 10^power), exactly: the significand times 5^power, shifted
// by the binary exponent plus power.
inline uint32_t floor_times_power_of_ten(float magnitude, int power) {
  const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
  const uint32_t biased = bits >> 23;
  const uint64_t significand = biased == 0 ? bits : (bits & 0x7fffffu) | 0x800000u;
  const int shift = (biased == 0 ? -149 : static_cast<int>(biased) - 150) + power;
  const uint64_t product = significand * pow5[power];
  if (shift >= 0) return static_cast<uint32_t>(product << shift);
  return shift > -64 ? static_cast<uint32_t>(product >> -shift) : 0;
}

// The number of decimal digits of n (0 for n = 0).
inline int decimal_length(uint32_t n) {
  int length = 0;
  for (; n > 0; n /= 10) ++length;
  return length;
}

// Writes the digits of n leftwards (none for n = 0), ending before at;
// returns where they start.
inline char* put_number(char* at, uint32_t n) {
  for (; n > 0; n /= 10) *--at = static_cast<char>('0' + n % 10);
  return at;
}

// The d decimals of shown, leftwards from at; shown keeps its whole part.
inline char* put_decimals(char* at, uint32_t& shown, int decimals) {
  for (; decimals > 0; --decimals, shown /= 10) *--at = static_cast<char>('0' + shown % 10);
  return at;
}

}  // namespace fixed_digits

// What a field shows for a value it cannot show: width asterisks.
inline void put_unshowable(char* field, int width) {
  if (width > 0) std::memset(field, '*', static_cast<std::size_t>(width));
}

// The layout of Fw.d on given digits, in place (see fields.hpp).
void put_fixed(char* field, const DecimalDigits& value, int width, int decimals);

// Fw.d in place: writes the field's text right-justified into the width
// characters at field, leaving the columns before the text as they are (the
// caller has made them blank); asterisks fill the whole field. Always
// inlined: in a table row the call would cost about as much as the digits.
[[gnu::always_inline]] inline void put_fixed(char* field, float value, int width, int decimals) {
  using namespace fixed_digits;
  if (!applies(value, decimals)) {
    if (!std::isfinite(value)) return put_unshowable(field, width);
    return put_fixed(field, exact_decimal(value), width, decimals);
  }
  const uint32_t with_next = floor_times_power_of_ten(std::fabs(value), decimals + 1);
  if (with_next == 0) return put_fixed(field, DecimalDigits{0, 0, false}, width, decimals);
  uint32_t shown = (with_next + 5) / 10;
  const bool negative = std::signbit(value);
  const int whole_digits = decimal_length(shown) > decimals ? decimal_length(shown) - decimals : 0;
  const bool lone_zero = whole_digits == 0 && decimals == 0;
  const int length = (negative ? 1 : 0) + (lone_zero ? 1 : 0) + whole_digits + 1 + decimals;
  if (length > width) return put_unshowable(field, width);
  char* at = put_decimals(field + width, shown, decimals);
  *--at = '.';
  at = put_number(at, shown);
  if (lone_zero) *--at = '0';
  if (negative) *--at = '-';
}

}  // namespace terra::console
