// Fuzz target: the list-directed reader and the field conversions.
// The first byte picks the variables of the read (reals or integers, one to
// three of them); the rest is split into input lines. Every real or integer
// the read leaves is then converted through the output fields, and so is the
// float whose bit pattern is the input's last four bytes.
// Checked, beyond the sanitizers: the reader stores only finite values;
// every field is exactly its width; the exact leading digits of a float
// agree with the decimal expansion that the C library prints.
#include <cmath>
#include <cstdint>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "terra/console/decimal.hpp"
#include "terra/console/fields.hpp"
#include "terra/console/list_input.hpp"

using namespace terra;
using namespace terra::console;

namespace {

// Enough digits after the point for the whole decimal expansion of any
// float (the longest, of the smallest normal numbers, has 112 significant
// digits), so that the library's text is exact, not rounded.
constexpr int exact_digits = 150;

void require(bool condition) {
  if (!condition) __builtin_trap();
}

void check_digits_against_library(float v) {
  const DecimalDigits digits = exact_decimal(v);
  if (v == 0.0f) {
    require(digits.leading == 0 && digits.exponent == 0 && !digits.negative);
    return;
  }
  char text[exact_digits + 16];
  std::snprintf(text, sizeof text, "%.*e", exact_digits, static_cast<double>(std::fabs(v)));
  // text is D.DDDD...e+XX: the first eight digits, truncated, and the exponent
  // of the 0.D1D2... form, one above the library's.
  uint32_t leading = static_cast<uint32_t>(text[0] - '0');
  for (int i = 2; i < 2 + decimal_digits_held - 1; ++i) leading = leading * 10 + static_cast<uint32_t>(text[i] - '0');
  const int exponent = std::atoi(std::strchr(text, 'e') + 1) + 1;
  require(digits.leading == leading && digits.exponent == exponent && digits.negative == (v < 0.0f));
}

void check_fields(float v, std::string& out) {
  check_digits_against_library(v);
  for (int width = 1; width <= 20; width += 3) {
    for (int decimals = 0; decimals < width; decimals += 2) {
      std::size_t before = out.size();
      append_fixed(out, v, width, decimals);
      require(out.size() - before == static_cast<std::size_t>(width));
      before = out.size();
      append_exponent(out, v, width, decimals);
      require(out.size() - before == static_cast<std::size_t>(width));
    }
  }
}

void check_integer_field(int32_t value, int width, std::string& out) {
  const std::size_t before = out.size();
  append_integer(out, value, width);
  require(out.size() - before == static_cast<std::size_t>(width));
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  if (size == 0) return 0;
  const uint8_t shape = data[0];
  std::vector<std::string> lines(1);
  for (size_t i = 1; i < size; ++i) {
    if (data[i] == '\n') {
      lines.emplace_back();
    } else {
      lines.back().push_back(static_cast<char>(data[i]));
    }
  }
  size_t next = 0;
  const LineSource source = [&]() -> std::optional<std::string> {
    if (next >= lines.size()) return std::nullopt;
    return lines[next++];
  };

  Real reals[3] = {1.0f, 2.0f, 3.0f};
  int32_t integer = 7;
  std::vector<ListTarget> targets;
  const int count = 1 + shape % 3;
  if (shape & 0x80) {
    targets.emplace_back(integer);
  } else {
    for (int i = 0; i < count; ++i) targets.emplace_back(reals[i]);
  }
  read_list(source, targets);

  std::string out;
  for (const Real& r : reals) {
    const float v = r.value();
    require(std::isfinite(v));  // the reader must never store a non-finite value
    check_fields(v, out);
  }
  check_integer_field(integer, 1 + shape % 12, out);

  if (size >= 5) {
    float pattern;
    std::memcpy(&pattern, data + size - 4, sizeof pattern);
    if (std::isfinite(pattern)) check_fields(pattern, out);
    int32_t as_integer;
    std::memcpy(&as_integer, data + size - 4, sizeof as_integer);
    check_integer_field(as_integer, 1 + shape % 12, out);
  }
  return 0;
}
