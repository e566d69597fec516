/*
 * Turns one token of list input into a number, or into nothing when its form or range is wrong.
 * Integers and repeat counts build up digit by digit in 64 bits, with the range applied at every
 * digit. Reals must match the accepted form before strtof sees them, since strtof alone would also
 * take inf, nan and hexadecimal.
 */
#include "terra/console/list_values.hpp"

#include <fenv.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace terra::console {
namespace {

bool is_digit(char c) { return c >= '0' && c <= '9'; }
bool is_sign(char c) { return c == '+' || c == '-'; }

// Advances past a run of digits; returns how many there were.
std::size_t skip_digits(std::string_view text, std::size_t& pos) {
  const std::size_t start = pos;
  while (pos < text.size() && is_digit(text[pos])) ++pos;
  return pos - start;
}

bool is_real_form(std::string_view token) {
  std::size_t pos = 0;
  if (pos < token.size() && is_sign(token[pos])) ++pos;
  std::size_t mantissa_digits = skip_digits(token, pos);
  if (pos < token.size() && token[pos] == '.') {
    ++pos;
    mantissa_digits += skip_digits(token, pos);
  }
  // Digits on both sides of the point count together, so "5." and ".5" pass but "." does not.
  if (mantissa_digits == 0) return false;
  if (pos < token.size()) {
    const char letter = token[pos];
    if (letter != 'E' && letter != 'e' && letter != 'D' && letter != 'd') return false;
    ++pos;
    if (pos < token.size() && is_sign(token[pos])) ++pos;
    if (skip_digits(token, pos) == 0) return false;
  }
  return pos == token.size();
}

}  // namespace

std::optional<int32_t> parse_integer(std::string_view token) {
  std::size_t pos = 0;
  const bool negative = !token.empty() && token[0] == '-';
  if (!token.empty() && is_sign(token[0])) ++pos;
  if (pos == token.size()) return std::nullopt;
  // The magnitude may reach 2^31 for a negative value.
  const int64_t limit = negative ? int64_t{1} << 31 : std::numeric_limits<int32_t>::max();
  int64_t magnitude = 0;
  for (; pos < token.size(); ++pos) {
    if (!is_digit(token[pos])) return std::nullopt;
    magnitude = magnitude * 10 + (token[pos] - '0');
    // Testing after each digit keeps the next multiplication by ten far inside 64 bits, however
    // long the token; -2147483648 passes, 2147483648 does not.
    if (magnitude > limit) return std::nullopt;
  }
  return static_cast<int32_t>(negative ? -magnitude : magnitude);
}

std::optional<float> parse_real(std::string_view token) {
  if (!is_real_form(token)) return std::nullopt;
  std::string text(token);
  for (char& c : text) {
    // strtof knows no D exponent, so 1D3 is converted as 1E3.
    if (c == 'D' || c == 'd') c = 'E';
  }
  // The conversion signals an overflow by raising the overflow exception,
  // which the program traps: hold the traps while converting, then restore
  // the environment as it was (dropping the flags raised here).
  fenv_t held;
  feholdexcept(&held);
  errno = 0;
  char* end = nullptr;
  const float value = std::strtof(text.c_str(), &end);
  // ERANGE can also report underflow, so only an infinite result is refused and tiny values are
  // kept.
  const bool overflow = errno == ERANGE && std::isinf(value);
  fesetenv(&held);
  if (overflow || end != text.c_str() + text.size()) return std::nullopt;
  return value;
}

std::optional<int32_t> parse_repeat_count(std::string_view digits) {
  if (digits.empty()) return std::nullopt;
  int64_t count = 0;
  for (const char c : digits) {
    if (!is_digit(c)) return std::nullopt;
    // Holding the count at the maximum, not returning early, means a later non-digit still rejects
    // the token.
    count = std::min<int64_t>(count * 10 + (c - '0'), std::numeric_limits<int32_t>::max());
  }
  if (count < 1) return std::nullopt;
  return static_cast<int32_t>(count);
}

}  // namespace terra::console
