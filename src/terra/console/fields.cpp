#include "terra/console/fields.hpp"

#include <algorithm>
#include <array>
#include <cmath>
#include <cstring>

namespace terra::console {
namespace {

constexpr int significant_digits_shown = 7;

constexpr std::array<uint32_t, decimal_digits_held + 1> pow10 = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};

// The shown digits of a value: the first `kept` digits of its expansion,
// rounded half up on the next digit; the digits after them are zeros. A
// carry out of the first digit makes the string the single digit 1 and
// raises the exponent by one.
struct ShownDigits {
  std::array<char, significant_digits_shown> text;
  int length;
  int exponent;
};

ShownDigits round_half_up(const DecimalDigits& value, int kept) {
  const uint32_t with_next = value.leading / pow10[decimal_digits_held - kept - 1];
  uint32_t digits = with_next / 10 + (with_next % 10 >= 5 ? 1 : 0);
  ShownDigits shown{{}, kept, value.exponent};
  if (digits == pow10[kept]) {
    digits = 1;
    shown.length = 1;
    ++shown.exponent;
  }
  for (int i = shown.length - 1; i >= 0; --i) {
    shown.text[static_cast<std::size_t>(i)] = static_cast<char>('0' + digits % 10);
    digits /= 10;
  }
  return shown;
}

// The text of one field, written in place: the field's width is added to
// out as blanks, and the text of the given length fills its right end.
class FieldText {
 public:
  FieldText(std::string& out, int width, int length) {
    const std::size_t start = out.size();
    out.resize(start + static_cast<std::size_t>(width), ' ');
    at_ = out.data() + start + (width - length);
  }
  void put(char c) { *at_++ = c; }
  void fill(char c, int count) {
    if (count <= 0) return;
    std::memset(at_, c, static_cast<std::size_t>(count));
    at_ += count;
  }
  // Positions [from, to) of the shown digits (1-based), zeros beyond them.
  void digits(const ShownDigits& shown, int from, int to) {
    const int held_end = std::min(to, shown.length + 1);
    if (from < held_end) {
      std::memcpy(at_, shown.text.data() + from - 1, static_cast<std::size_t>(held_end - from));
      at_ += held_end - from;
      from = held_end;
    }
    fill('0', to - from);
  }

 private:
  char* at_;
};

}  // namespace

void append_unshowable(std::string& out, int width) {
  if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void append_fixed(std::string& out, const DecimalDigits& value, int width, int decimals) {
  if (value.exponent < -decimals) {
    // Below the first decimal: zero, unsigned.
    const int length = decimals == 0 ? 2 : 1 + decimals;
    if (length > width) return append_unshowable(out, width);
    FieldText text(out, width, length);
    if (decimals == 0) text.put('0');
    text.put('.');
    text.fill('0', decimals);
    return;
  }
  const int n = value.exponent + decimals;
  const ShownDigits shown = round_half_up(value, std::min(n, significant_digits_shown));
  const int e = shown.exponent;
  const int shown_count = n + (e - value.exponent);
  const bool lone_zero = e == 0 && shown_count == 0;
  const int length = (value.negative ? 1 : 0) + (lone_zero ? 1 : 0) + std::max(e, 0) + 1 + decimals;
  if (length > width) return append_unshowable(out, width);
  FieldText text(out, width, length);
  if (value.negative) text.put('-');
  if (lone_zero) text.put('0');
  if (e > 0) text.digits(shown, 1, e + 1);
  text.put('.');
  text.fill('0', -e);
  text.digits(shown, std::max(e, 0) + 1, shown_count + 1);
}

void append_exponent(std::string& out, const DecimalDigits& value, int width, int decimals) {
  const ShownDigits shown = round_half_up(value, std::min(decimals, significant_digits_shown));
  const int e = shown.exponent;
  const int magnitude = std::abs(e);
  const bool wide_exponent = magnitude > 99;
  const int length = (value.negative ? 1 : 0) + 1 + decimals + 4;
  if (length > width) return append_unshowable(out, width);
  FieldText text(out, width, length);
  if (value.negative) text.put('-');
  text.put('.');
  text.digits(shown, 1, decimals + 1);
  if (!wide_exponent) text.put('E');
  text.put(e < 0 ? '-' : '+');
  if (wide_exponent) text.put(static_cast<char>('0' + magnitude / 100 % 10));
  text.put(static_cast<char>('0' + magnitude / 10 % 10));
  text.put(static_cast<char>('0' + magnitude % 10));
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
  FieldText text(out, width, length);
  if (negative) text.put('-');
  while (count > 0) text.put(digits[static_cast<std::size_t>(--count)]);
}

void append_text(std::string& out, std::string_view value, int width) {
  if (width <= 0) return;
  const auto w = static_cast<std::size_t>(width);
  if (value.size() >= w) {
    out.append(value.substr(0, w));
    return;
  }
  out.append(w - value.size(), ' ');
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
