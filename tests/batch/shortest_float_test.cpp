// The batch's shortest text of a single-precision value is std::to_chars's,
// character for character, where the conversion's cases meet: powers of ten
// and of two (where the spacing below a value halves), the subnormals and
// the smallest normal, the largest value, whole numbers written exactly,
// and the values where the shorter form switches between fixed and
// scientific; then a few million random values. (Every one of the 2^32
// values is compared by tools/shortest_float_compare, outside the suite.)
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <limits>
#include <random>
#include <string>
#include <vector>

#include "batch/shortest_float.hpp"

namespace terra::batch {
namespace {

std::string to_chars_text(float value) {
  char text[64];
  return {text, std::to_chars(text, text + sizeof text, value).ptr};
}

std::string shortest_text(float value) {
  char text[shortest_float_length];
  return {text, write_shortest(text, value)};
}

// The value and its two neighbours, of both signs.
void add_with_neighbours(std::vector<float>& values, float value) {
  for (const float v : {std::nextafter(value, 0.0f), value, std::nextafter(value, INFINITY)}) {
    values.push_back(v);
    values.push_back(-v);
  }
}

TEST(ShortestFloat, BoundariesAsToChars) {
  std::vector<float> values{0.0f, -0.0f, INFINITY, -INFINITY, std::numeric_limits<float>::quiet_NaN()};
  for (int e = -149; e <= 127; ++e) add_with_neighbours(values, std::ldexp(1.0f, e));
  for (int e = -45; e <= 38; ++e) {
    const float power = std::pow(10.0f, static_cast<float>(e));
    // Around 10^e and 10^e times a few digits: where a fixed text grows
    // past its scientific one, and where a digit carries into a new decade.
    for (const float factor : {1.0f, 1.2f, 1.23f, 1.2345678f, 9.0f, 9.99f, 9.9999999f})
      add_with_neighbours(values, power * factor);
  }
  for (std::uint32_t bits = 1; bits < 4096; ++bits) values.push_back(std::bit_cast<float>(bits));  // subnormals
  for (const float v : {std::numeric_limits<float>::min(), std::numeric_limits<float>::max(),
                        std::numeric_limits<float>::denorm_min(), 16777216.0f, 123456792.0f, 98765430784.0f})
    add_with_neighbours(values, v);
  for (std::uint32_t whole = 1; whole < (1u << 24); whole += 997) values.push_back(static_cast<float>(whole));
  for (const float value : values) EXPECT_EQ(shortest_text(value), to_chars_text(value)) << std::bit_cast<std::uint32_t>(value);
}

TEST(ShortestFloat, RandomValuesAsToChars) {
  std::mt19937 random(20261224);
  int differing = 0;
  for (int i = 0; i < 4'000'000; ++i) {
    const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(random()));
    if (shortest_text(value) != to_chars_text(value) && ++differing <= 5)
      ADD_FAILURE() << std::bit_cast<std::uint32_t>(value) << ": " << shortest_text(value) << " against "
                    << to_chars_text(value);
  }
  EXPECT_EQ(differing, 0);
}

}  // namespace
}  // namespace terra::batch
