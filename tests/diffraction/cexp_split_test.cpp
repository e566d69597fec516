// cexp_split's kernels against the previous ones (the long double library's
// expl, cosl and sinl on the same reductions) on a million drawn arguments:
// a small run of tools/kernel_compare, which checks 10^9.
#include <gtest/gtest.h>

#include "support/cexp_split_draws.hpp"

namespace terra {
namespace {

using testing::DrawClass;

TEST(CexpSplit, StoresWhatThePreviousKernelStored) {
  constexpr int draws_per_class = 250'000;
  testing::DrawSource g(20261224);
  for (int c = 0; c < testing::draw_class_count; ++c) {
    int differing = 0;
    for (int i = 0; i < draws_per_class; ++i) {
      const Complex z = testing::draw_argument(g, static_cast<DrawClass>(c));
      if (!testing::kernels_agree(z)) {
        ++differing;
        ADD_FAILURE() << testing::draw_class_names[c] << ": differs at " << z.re << " " << z.im;
      }
    }
    EXPECT_EQ(differing, 0) << testing::draw_class_names[c];
  }
}

}  // namespace
}  // namespace terra
