#include "terra/console/fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>

namespace terra::console {
namespace {

constexpr int significant_digits_shown = 7;

constexpr std::array<uint32_t, decimal_digits_held + 1> pow10 = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// The shown digits of a value: the first `kept` digits of its expansion,
// rounded half up on the next digit, as the integer `digits`; the digits
// after them are zeros. A carry out of the first digit makes the string the
// single digit 1 and raises the exponent by one.
struct ShownDigits {
  uint32_t digits;
  int length;  // digits of `digits`, counting its leading zeros
  int exponent;
};

ShownDigits round_half_up(const DecimalDigits& value, int kept) {
  const int dropped = decimal_digits_held - kept;
  uint32_t digits = value.leading / pow10[dropped];
  if (value.leading / pow10[dropped - 1] % 10 >= 5) ++digits;
  if (digits == pow10[kept]) return {1, 1, value.exponent + 1};
  return {digits, kept, value.exponent};
}

// Writes positions [from, to) (1-based from the first shown digit) of the
// digit string, zeros beyond its length.
void append_digits(std::string& out, const ShownDigits& shown, int from, int to) {
  for (int position = from; position < to; ++position) {
    const char digit = position <= shown.length
                           ? static_cast<char>('0' + shown.digits / pow10[shown.length - position] % 10)
                           : '0';
    out += digit;
  }
}

void append_blanks(std::string& out, int count) {
  if (count > 0) out.append(static_cast<std::size_t>(count), ' ');
}

}  // namespace

void append_unshowable(std::string& out, int width) {
  if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void append_fixed(std::string& out, const DecimalDigits& value, int width, int decimals) {
  if (value.exponent < -decimals) {
    // Below the first decimal: zero, unsigned.
    const int length = decimals == 0 ? 2 : 1 + decimals;
    if (length > width) return append_unshowable(out, width);
    append_blanks(out, width - length);
    out += decimals == 0 ? "0." : ".";
    out.append(static_cast<std::size_t>(decimals), '0');
    return;
  }
  const int n = value.exponent + decimals;
  const ShownDigits shown = round_half_up(value, std::min(n, significant_digits_shown));
  const int e = shown.exponent;
  const int shown_count = n + (e - value.exponent);
  const bool lone_zero = e == 0 && shown_count == 0;
  const int length = (value.negative ? 1 : 0) + (lone_zero ? 1 : 0) + std::max(e, 0) + 1 + decimals;
  if (length > width) return append_unshowable(out, width);
  append_blanks(out, width - length);
  if (value.negative) out += '-';
  if (lone_zero) out += '0';
  if (e > 0) append_digits(out, shown, 1, e + 1);
  out += '.';
  if (e < 0) out.append(static_cast<std::size_t>(-e), '0');
  append_digits(out, shown, std::max(e, 0) + 1, shown_count + 1);
}

void append_exponent(std::string& out, const DecimalDigits& value, int width, int decimals) {
  const ShownDigits shown = round_half_up(value, std::min(decimals, significant_digits_shown));
  const int e = shown.exponent;
  const int magnitude = std::abs(e);
  const bool wide_exponent = magnitude > 99;
  const int length = (value.negative ? 1 : 0) + 1 + decimals + 4;
  if (length > width) return append_unshowable(out, width);
  append_blanks(out, width - length);
  if (value.negative) out += '-';
  out += '.';
  append_digits(out, shown, 1, decimals + 1);
  if (!wide_exponent) out += 'E';
  out += e < 0 ? '-' : '+';
  if (wide_exponent) out += static_cast<char>('0' + magnitude / 100 % 10);
  out += static_cast<char>('0' + magnitude / 10 % 10);
  out += static_cast<char>('0' + magnitude % 10);
}

void append_fixed(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return append_unshowable(out, width);
  append_fixed(out, exact_decimal(value), width, decimals);
}

void append_exponent(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return append_unshowable(out, width);
  append_exponent(out, exact_decimal(value), width, decimals);
}

void append_integer(std::string& out, int32_t value, int width) {
  const bool negative = value < 0;
  uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  std::array<char, 10> digits{};
  int count = 0;
  do {
    digits[static_cast<std::size_t>(count++)] = static_cast<char>('0' + magnitude % 10);
    magnitude /= 10;
  } while (magnitude != 0);
  const int length = count + (negative ? 1 : 0);
  if (length > width) return append_unshowable(out, width);
  append_blanks(out, width - length);
  if (negative) out += '-';
  while (count > 0) out += digits[static_cast<std::size_t>(--count)];
}

void append_text(std::string& out, std::string_view value, int width) {
  if (width <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  if (value.size() >= w) {
    out.append(value.substr(0, w));
    return;
  }
  append_blanks(out, width - static_cast<int>(value.size()));
  out.append(value);
}

void append_field(std::string& out, const FieldSpec& spec, const Value& value) {
  const bool real = value.kind == Value::Kind::real;
  switch (spec.kind) {
    case FieldKind::fixed:
      if (real) return append_fixed(out, value.real, spec.width, spec.digits);
      break;
    case FieldKind::exponent:
      if (real) return append_exponent(out, value.real, spec.width, spec.digits);
      break;
    case FieldKind::integer:
      if (value.kind == Value::Kind::integer) return append_integer(out, value.integer, spec.width);
      break;
    case FieldKind::text:
      if (value.kind == Value::Kind::text) return append_text(out, value.text, spec.width);
      break;
  }
  append_unshowable(out, spec.width);
}

}  // namespace terra::console
