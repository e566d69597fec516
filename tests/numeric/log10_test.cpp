// log10 of an extended argument, by reduction, gives the same store of
// 20 log10 |W| as the x87 sequence on the hard cases and on a million moduli
// drawn as the program forms them (tools/kernel_compare checks 10^9), within
// an ulp of its extended result. log10 of a stored real, by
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

// Within an ulp of each other: fyl2x is within 0.57 ulp of K log2 x, the
// reduction within a small fraction of an ulp.
bool within_an_ulp(Ext a, Ext b) {
  return a == b || (std::signbit(a) == std::signbit(b) && (nextafterl(a, b) == b));
}

TEST(Log10, ExtendedGivesTheSameStoresAsFyl2x) {
  constexpr float float_max = std::numeric_limits<float>::max();
  const Ext hard_cases[] = {
      // where the kernel gives way to the sequence, 1 -+ 0.29, and next to them
      nextafterl(0.71L, 0), 0.71L, nextafterl(0.71L, 1), nextafterl(1.29L, 0), 1.29L, nextafterl(1.29L, 2),
      0.71 - 0x1p-54L, 0.71 + 0x1p-54L, 1.29 - 0x1p-54L, 1.29 + 0x1p-54L,
      // exact results, a table point and the largest significand below 2, the first table's bump
      10.0L, 100.0L, 1e-30L, 0.5L, 2.0L, nextafterl(2.0L, 0), 1.4142135623730950488L, 1.4142135623730950487L,
      // the moduli at the ends of the float range, and the ends of the kernel's own range
      testing::modulus(1e-38f, 0.0f), testing::modulus(0x1p-149f, 0x1p-149f), testing::modulus(float_max, float_max),
      0x1p-512L, nextafterl(0x1p512L, 0)};
  for (const Ext x : hard_cases) {
    EXPECT_FALSE(testing::compare_extended_log10(x).store_differs) << static_cast<double>(x);
    EXPECT_TRUE(within_an_ulp(log10(x), log10_by_fyl2x(x))) << static_cast<double>(x);
  }

  constexpr int draws_per_class = 330'000;
  testing::DrawSource g(20261225);
  for (int c = 0; c < testing::log10_class_count; ++c) {
    int differing = 0;
    for (int i = 0; i < draws_per_class; ++i) {
      const Ext w = testing::draw_log10_argument(g, static_cast<testing::Log10Class>(c));
      if (testing::compare_extended_log10(w).store_differs || !within_an_ulp(log10(w), log10_by_fyl2x(w))) ++differing;
    }
    EXPECT_EQ(differing, 0) << testing::log10_class_names[c];
  }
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

// Runs log10 of x by the kernel and by the sequence, each with the faults
// trapped, and checks they give the same bits and raise the expected faults.
template <class Argument>
void expect_same_fallback(Argument x, int faults) {
  Ext kernel, by_fyl2x;
  int kernel_faults, fyl2x_faults;
  {
    testing::FaultFlags flags;
    kernel = log10(x);
    kernel_faults = std::fetestexcept(testing::trapped_faults);
  }
  {
    testing::FaultFlags flags;
    by_fyl2x = log10_by_fyl2x(x);
    fyl2x_faults = std::fetestexcept(testing::trapped_faults);
  }
  const double shown = static_cast<double>(static_cast<Ext>(x));
  EXPECT_TRUE(testing::same_extended_bits(kernel, by_fyl2x)) << shown;
  EXPECT_EQ(kernel_faults, fyl2x_faults) << shown;
  EXPECT_EQ(kernel_faults, faults) << shown;
}

TEST(Log10, StoredRealFallsBackWithTheSameFaults) {
  constexpr float inf = std::numeric_limits<float>::infinity();
  expect_same_fallback(Real(0.0f), FE_DIVBYZERO);
  expect_same_fallback(Real(-0.0f), FE_DIVBYZERO);
  expect_same_fallback(Real(-1.0f), FE_INVALID);
  expect_same_fallback(Real(-inf), FE_INVALID);
  expect_same_fallback(Real(inf), 0);
  expect_same_fallback(Real(std::numeric_limits<float>::quiet_NaN()), FE_INVALID);
  expect_same_fallback(Real(std::numeric_limits<float>::denorm_min()), 0);
  expect_same_fallback(Real(std::nextafter(std::numeric_limits<float>::min(), 0.0f)), 0);
}

// Besides those, an extended argument next to 1 or beyond 2^-512 ... 2^512.
TEST(Log10, ExtendedFallsBackWithTheSameFaults) {
  constexpr Ext inf = std::numeric_limits<Ext>::infinity();
  expect_same_fallback(0.0L, FE_DIVBYZERO);
  expect_same_fallback(-0.0L, FE_DIVBYZERO);
  expect_same_fallback(-2.0L, FE_INVALID);
  expect_same_fallback(-inf, FE_INVALID);
  expect_same_fallback(inf, 0);
  expect_same_fallback(std::numeric_limits<Ext>::quiet_NaN(), FE_INVALID);
  expect_same_fallback(std::numeric_limits<Ext>::denorm_min(), 0);
  expect_same_fallback(nextafterl(0x1p-512L, 0), 0);
  expect_same_fallback(0x1p512L, 0);
  expect_same_fallback(1.0L, 0);
  expect_same_fallback(1.0L + 0x1p-63L, 0);
}

}  // namespace
}  // namespace terra
