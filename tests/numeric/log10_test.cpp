// log10 of an extended argument repeats the library's x87 sequence for
// log10l: the same extended bits on a million drawn arguments, and at the
// edges where the sequence changes instruction. log10 of a stored real, by
// reduction, gives the same stored values as that sequence on the hard cases
// and on every 4099th positive float (tools/kernel_compare checks them all),
// within an ulp of its extended result, and the same result and faults where
// it falls back to the sequence.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <limits>

#include "support/fault_flags.hpp"
#include "support/log10_draws.hpp"

namespace terra {
namespace {

TEST(Log10, SameBitsAsTheLibrary) {
  constexpr int draws_per_class = 330'000;
  testing::DrawSource g(20261224);
  for (int c = 0; c < testing::log10_class_count; ++c) {
    int differing = 0;
    for (int i = 0; i < draws_per_class; ++i) {
      const Ext x = testing::draw_log10_argument(g, static_cast<testing::Log10Class>(c));
      if (!testing::log10_agrees(x)) ++differing;
    }
    EXPECT_EQ(differing, 0) << testing::log10_class_names[c];
  }
  // 1 (an exact zero), either side of 1 - 0.29 and 1 + 0.29, a power of ten,
  // the smallest and largest float.
  const Ext edges[] = {1.0L,    nextafterl(0.71L, 0),  0.71L, nextafterl(0.71L, 1), nextafterl(1.29L, 0),
                       1.29L,   nextafterl(1.29L, 2),  1000.0L, 1.401298464e-45L, 3.402823466e38L};
  for (const Ext x : edges) EXPECT_TRUE(testing::log10_agrees(x)) << static_cast<double>(x);
}

// Within an ulp of each other: fyl2x is within 0.57 ulp of K log2 x, the
// reduction within a small fraction of an ulp.
bool within_an_ulp(Ext a, Ext b) {
  return a == b || (std::signbit(a) == std::signbit(b) && (nextafterl(a, b) == b));
}

TEST(Log10, StoredRealGivesTheSameStoresAsFyl2x) {
  constexpr float float_max = std::numeric_limits<float>::max();
  constexpr float float_min = std::numeric_limits<float>::min();
  const float hard_cases[] = {
      // exact results and the ends of the table's cells
      1.0f, 10.0f, 100.0f, 1000.0f, 1e4f, 1e5f, 1e6f, 0.1f, 0.01f, 0.001f, 2.0f, 0.5f, 0x1p-126f, 0x1p127f,
      // next to 1, where the result is the series alone
      std::nextafter(1.0f, 2.0f), std::nextafter(1.0f, 0.0f), 1.0f + 0x1p-17f, 1.0f - 0x1p-18f,
      // the first table's last point, c = 2, and its bump to the next exponent
      std::nextafter(2.0f, 0.0f), 1.41421354f, 1.41421366f,
      // the ends of the float range
      float_min, float_max, std::nextafter(float_min, 1.0f), std::nextafter(float_max, 0.0f)};
  for (const float x : hard_cases) {
    const testing::StoredLog10Comparison c = testing::compare_stored_log10(x);
    EXPECT_FALSE(c.stores_differ) << x;
    EXPECT_TRUE(within_an_ulp(log10(Real(x)), log10_by_fyl2x(x))) << x;
  }
  EXPECT_EQ(std::bit_cast<uint32_t>(static_cast<float>(log10(Real(1.0f)))), 0u) << "log10 1 is +0";

  int differing = 0, positive_floats = 0;
  for (uint32_t bits = 0x00800000; bits < 0x7f800000; bits += 4099, ++positive_floats) {
    const float x = std::bit_cast<float>(bits);
    if (testing::compare_stored_log10(x).stores_differ || !within_an_ulp(log10(Real(x)), log10_by_fyl2x(x))) {
      ++differing;
    }
  }
  EXPECT_EQ(differing, 0) << "of " << positive_floats;
}

TEST(Log10, StoredRealFallsBackWithTheSameFaults) {
  struct Row {
    float x;
    int faults;  // the trapped faults raised
  };
  constexpr float inf = std::numeric_limits<float>::infinity();
  const Row rows[] = {
      {0.0f, FE_DIVBYZERO},
      {-0.0f, FE_DIVBYZERO},
      {-1.0f, FE_INVALID},
      {-inf, FE_INVALID},
      {inf, 0},
      {std::numeric_limits<float>::quiet_NaN(), FE_INVALID},
      {std::numeric_limits<float>::denorm_min(), 0},
      {std::nextafter(std::numeric_limits<float>::min(), 0.0f), 0},
  };
  for (const Row& row : rows) {
    Ext reduced, by_fyl2x;
    int reduced_faults, fyl2x_faults;
    {
      testing::FaultFlags flags;
      reduced = log10(Real(row.x));
      reduced_faults = std::fetestexcept(testing::trapped_faults);
    }
    {
      testing::FaultFlags flags;
      by_fyl2x = log10_by_fyl2x(row.x);
      fyl2x_faults = std::fetestexcept(testing::trapped_faults);
    }
    EXPECT_TRUE(testing::same_extended_bits(reduced, by_fyl2x)) << row.x;
    EXPECT_EQ(reduced_faults, fyl2x_faults) << row.x;
    EXPECT_EQ(reduced_faults, row.faults) << row.x;
  }
}

}  // namespace
}  // namespace terra
