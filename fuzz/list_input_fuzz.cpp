// Fuzz target: the list-directed reader and the field conversions.
// The first byte picks the variables of the read (reals or integers, one to
// three of them); the rest is split into input lines. Every real or integer
// the read leaves is then converted through the output fields.
#include <cmath>
#include <cstdint>
#include <string>
#include <vector>

#include "terra/console/fields.hpp"
#include "terra/console/list_input.hpp"

using namespace terra;
using namespace terra::console;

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
    if (!std::isfinite(v)) __builtin_trap();  // the reader must never store a non-finite value
    for (int width = 1; width <= 14; width += 3) {
      for (int decimals = 0; decimals < width; decimals += 2) {
        append_fixed(out, v, width, decimals);
        append_exponent(out, v, width, decimals);
      }
    }
  }
  append_integer(out, integer, 1 + shape % 12);
  return 0;
}
