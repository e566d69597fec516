#include "terra/flatearth/one_minus_cos.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace terra {
namespace {

// 1 - cos x of the single-precision argument, from mpmath at 30 digits.
// Above 0.2 the difference is formed in extended precision and rounded once:
// within 1 ulp. Up to 0.2 the two-term series drops x^6/720 - ..., a relative
// error of -x^4/360 (-4.4e-6 at 0.2), on top of 2 ulps of rounding; the sign
// and size of that error show which branch ran.
TEST(OneMinusCos, SeriesUpToPointTwoAndExactAbove) {
  constexpr double ulp = 0x1p-23;
  struct Row {
    float x;
    double exact;
  } rows[] = {
      {0.2f, 0.019933422750839118},       {0.20000002f, 0.019933425711242993}, {0.1f, 0.0049958348707376184},
      {1e-3f, 5.0000000583077924e-7},     {-0.15f, 0.011228922954678411},      {0.5f, 0.12241743810962728},
      {3.0f, 1.9899924966004455},         {-1.0f, 0.45969769413186028},
  };
  for (const Row& row : rows) {
    const double x = row.x;
    const double relative_error = one_minus_cos(row.x).value() / row.exact - 1;
    if (std::fabs(row.x) <= 0.2f) {
      EXPECT_NEAR(relative_error, -std::pow(x, 4) / 360, 2 * ulp) << "series at x = " << x;
    } else {
      EXPECT_NEAR(relative_error, 0.0, ulp) << "difference at x = " << x;
    }
  }
  EXPECT_EQ(one_minus_cos(0.0f).value(), 0.0f);
  EXPECT_EQ(std::signbit(one_minus_cos(0.0f).value()), false);
}

}  // namespace
}  // namespace terra
