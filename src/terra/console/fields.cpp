#include "terra/console/fields.hpp"

#include <algorithm>
#include <cmath>
#include <cstring>

namespace terra::console {
namespace {

constexpr int significant_digits_shown = 7;

using fixed_digits::pow10;

// The shown digits of a value: the first `kept` digits of its expansion,
// rounded half up on the next digit, as an integer of `length` digits; the
// digits after them are zeros. A carry out of the first digit makes them the
// single digit 1 and raises the exponent by one.
struct ShownDigits {
  uint32_t digits;
  int length;
  int exponent;
};

ShownDigits round_half_up(const DecimalDigits& value, int kept) {
  const uint32_t with_next = value.leading / pow10[decimal_digits_held - kept - 1];
  const uint32_t digits = with_next / 10 + (with_next % 10 >= 5 ? 1 : 0);
  if (digits == pow10[kept]) return {1, 1, value.exponent + 1};
  return {digits, kept, value.exponent};
}

// The text of one field, written in place from the field's right end
// leftwards into columns that are already blank; the text's length was
// checked against the width. Writing from the right takes the shown digits
// off their integer lowest first.
class FieldText {
 public:
  FieldText(char* field, int width) : at_(field + width) {}
  void put(char c) { *--at_ = c; }
  void fill(char c, int count) {
    if (count <= 0) return;
    at_ -= count;
    std::memset(at_, c, static_cast<std::size_t>(count));
  }
  // Positions to, to - 1, ..., from (1-based) of the shown digits: zeros
  // beyond the held digits, then the held ones. Successive calls must visit
  // the held positions in descending order, each once.
  void digits(ShownDigits& shown, int from, int to) {
    const int zeros_from = std::max(from, shown.length + 1);
    fill('0', to - zeros_from + 1);
    for (int p = std::min(to, shown.length); p >= from; --p) {
      put(static_cast<char>('0' + shown.digits % 10));
      shown.digits /= 10;
    }
  }

 private:
  char* at_;
};

// The field's width as blanks at the end of out, for a put_* conversion to
// write over; nothing for a field of no width.
char* blank_field(std::string& out, int width) {
  const std::size_t start = out.size();
  out.append(static_cast<std::size_t>(std::max(width, 0)), ' ');
  return out.data() + start;
}

void put_exponent(char* field, const DecimalDigits& value, int width, int decimals) {
  ShownDigits shown = round_half_up(value, std::min(decimals, significant_digits_shown));
  const int e = shown.exponent;
  const int magnitude = std::abs(e);
  const bool wide_exponent = magnitude > 99;
  const int length = (value.negative ? 1 : 0) + 1 + decimals + 4;
  if (length > width) return put_unshowable(field, width);
  FieldText text(field, width);
  text.put(static_cast<char>('0' + magnitude % 10));
  text.put(static_cast<char>('0' + magnitude / 10 % 10));
  if (wide_exponent) text.put(static_cast<char>('0' + magnitude / 100 % 10));
  text.put(e < 0 ? '-' : '+');
  if (!wide_exponent) text.put('E');
  text.digits(shown, 1, decimals);
  text.put('.');
  if (value.negative) text.put('-');
}

}  // namespace

void put_fixed(char* field, const DecimalDigits& value, int width, int decimals) {
  if (value.exponent < -decimals) {
    // Below the first decimal: zero, unsigned.
    const int length = decimals == 0 ? 2 : 1 + decimals;
    if (length > width) return put_unshowable(field, width);
    FieldText text(field, width);
    text.fill('0', decimals);
    text.put('.');
    if (decimals == 0) text.put('0');
    return;
  }
  const int n = value.exponent + decimals;
  ShownDigits shown = round_half_up(value, std::min(n, significant_digits_shown));
  const int e = shown.exponent;
  const int shown_count = n + (e - value.exponent);
  const bool lone_zero = e == 0 && shown_count == 0;
  const int length = (value.negative ? 1 : 0) + (lone_zero ? 1 : 0) + std::max(e, 0) + 1 + decimals;
  if (length > width) return put_unshowable(field, width);
  FieldText text(field, width);
  text.digits(shown, std::max(e, 0) + 1, shown_count);
  text.fill('0', -e);
  text.put('.');
  if (e > 0) text.digits(shown, 1, e);
  if (lone_zero) text.put('0');
  if (value.negative) text.put('-');
}

void append_unshowable(std::string& out, int width) {
  if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void append_fixed(std::string& out, float value, int width, int decimals) {
  put_fixed(blank_field(out, width), value, width, decimals);
}

void append_fixed(std::string& out, const DecimalDigits& value, int width, int decimals) {
  put_fixed(blank_field(out, width), value, width, decimals);
}

void append_exponent(std::string& out, const DecimalDigits& value, int width, int decimals) {
  put_exponent(blank_field(out, width), value, width, decimals);
}

void append_exponent(std::string& out, float value, int width, int decimals) {
  if (!std::isfinite(value)) return append_unshowable(out, width);
  append_exponent(out, exact_decimal(value), width, decimals);
}

void append_integer(std::string& out, int32_t value, int width) {
  const bool negative = value < 0;
  const uint32_t magnitude = negative ? 0u - static_cast<uint32_t>(value) : static_cast<uint32_t>(value);
  int count = 1;
  for (uint32_t rest = magnitude / 10; rest != 0; rest /= 10) ++count;
  const int length = count + (negative ? 1 : 0);
  if (length > width) return append_unshowable(out, width);
  FieldText text(blank_field(out, width), width);
  ShownDigits shown{magnitude, count, count};
  text.digits(shown, 1, count);
  if (negative) text.put('-');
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
