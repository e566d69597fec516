// log10 repeats the library's x87 sequence for log10l: the same extended
// bits on a million drawn arguments (a small run of tools/kernel_compare,
// which checks 10^9), and at the edges where the sequence changes
// instruction.
#include <gtest/gtest.h>

#include <cmath>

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

}  // namespace
}  // namespace terra
