#include "terra/console/fields.hpp"

#include <algorithm>
#include <array>
#include <bit>
#include <cmath>
#include <cstring>

namespace terra::console {
namespace {

constexpr int significant_digits_shown = 7;

constexpr std::array<uint32_t, decimal_digits_held + 1> pow10 = {
    1, 10, 100, 1'000, 10'000, 100'000, 1'000'000, 10'000'000, 100'000'000};
constexpr std::array<uint64_t, decimal_digits_held + 1> pow5 = {1,     5,      25,      125,      625,
                                                               3'125, 15'625, 78'125, 390'625};

// "00", "01", ..., "99": the digits of a number below 100, two at a time.
constexpr std::array<char, 200> digit_pairs = [] {
  std::array<char, 200> pairs{};
  for (int i = 0; i < 100; ++i) {
    pairs[2 * i] = static_cast<char>('0' + i / 10);
    pairs[2 * i + 1] = static_cast<char>('0' + i % 10);
  }
  return pairs;
}();

// The number of decimal digits of n < 10^8 (0 for n = 0): bit_width(n)
// log10(2), by 1233 / 2^12, is the count or one below it.
int decimal_length(uint32_t n) {
  const int estimate = (std::bit_width(n) * 1233) >> 12;
  return estimate + (n >= pow10[estimate] ? 1 : 0);
}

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
  // The two digits of n < 100.
  void put_pair(uint32_t n) {
    at_ -= 2;
    std::memcpy(at_, &digit_pairs[2 * n], 2);
  }
  // The digits of n > 0, two at a time.
  void put_number(uint32_t n) {
    for (; n >= 100; n /= 100) put_pair(n % 100);
    if (n >= 10) {
      put_pair(n);
    } else if (n > 0) {
      put(static_cast<char>('0' + n));
    }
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

// Fw.d of a value below 10^(7 - d), whose n = e + d shown digits are then at
// most seven, so every one is kept: they are the value times 10^d, rounded
// half up on the next digit, and need no decimal exponent. With f the exact
// floor of |v| 10^(d+1) they are (f + 5) / 10, and f = 0 is |v| < 10^(-d-1),
// that is e < -d: the unsigned zero. (A value times 10^(d+1) is below 10^8,
// and its significand times 5^(d+1) below 2^43.)
constexpr int all_digits_max_decimals = significant_digits_shown;
constexpr std::array<float, all_digits_max_decimals + 1> all_digits_limit = {1e7f, 1e6f, 1e5f, 1e4f,
                                                                              1e3f, 1e2f, 1e1f, 1e0f};

bool shows_all_digits(float value, int decimals) {
  return decimals >= 0 && decimals <= all_digits_max_decimals && std::fabs(value) < all_digits_limit[decimals];
}

uint32_t floor_times_power_of_ten(float magnitude, int power) {
  const uint32_t bits = std::bit_cast<uint32_t>(magnitude);
  const uint32_t biased = bits >> 23;
  const uint64_t significand = biased == 0 ? bits : (bits & 0x7fffffu) | 0x800000u;
  const int shift = (biased == 0 ? -149 : static_cast<int>(biased) - 150) + power;
  const uint64_t product = significand * pow5[power];
  if (shift >= 0) return static_cast<uint32_t>(product << shift);
  return shift > -64 ? static_cast<uint32_t>(product >> -shift) : 0;
}

void put_fixed_all_digits(char* field, float value, int width, int decimals) {
  const uint32_t with_next = floor_times_power_of_ten(std::fabs(value), decimals + 1);
  if (with_next == 0) return put_fixed(field, DecimalDigits{0, 0, false}, width, decimals);
  uint32_t shown = (with_next + 5) / 10;
  const bool negative = std::signbit(value);
  const int whole_digits = std::max(decimal_length(shown) - decimals, 0);
  const bool lone_zero = whole_digits == 0 && decimals == 0;
  const int length = (negative ? 1 : 0) + (lone_zero ? 1 : 0) + whole_digits + 1 + decimals;
  if (length > width) return put_unshowable(field, width);
  FieldText text(field, width);
  int decimals_left = decimals;
  for (; decimals_left >= 2; decimals_left -= 2, shown /= 100) text.put_pair(shown % 100);
  if (decimals_left == 1) {
    text.put(static_cast<char>('0' + shown % 10));
    shown /= 10;
  }
  text.put('.');
  text.put_number(shown);
  if (lone_zero) text.put('0');
  if (negative) text.put('-');
}

}  // namespace

void put_unshowable(char* field, int width) {
  if (width > 0) std::memset(field, '*', static_cast<std::size_t>(width));
}

void append_unshowable(std::string& out, int width) {
  if (width > 0) out.append(static_cast<std::size_t>(width), '*');
}

void put_fixed(char* field, float value, int width, int decimals) {
  if (!std::isfinite(value)) return put_unshowable(field, width);
  if (shows_all_digits(value, decimals)) return put_fixed_all_digits(field, value, width, decimals);
  put_fixed(field, exact_decimal(value), width, decimals);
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
