#include "terra/diffraction/method_4.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/records.hpp"

namespace terra {
namespace {

using testing::norm_for;

Complex method_4(const NormParams& norm) {
  Method4Coefficients coef;
  int32_t flag = 1;
  Complex w;
  calc_method_4(w, flag, norm, coef);
  return w;
}

double distance(const Complex& a, double re, double im) { return std::hypot(a.re - re, a.im - im); }

// The ten-term series as written, with q, sqrt X and every constant at its
// single-precision value, summed in mpmath at 30 digits from the polynomial
// form c_K p_K(q) e^(i pi K/4) (not the grouping the routine evaluates). The
// routine rounds each power, phase, coefficient and partial sum once, so it
// agrees to a few ulps of the largest term. |q| sqrt X near 1 makes every
// coefficient count.
TEST(Method4, SumsTheTenTermSeries) {
  struct Row {
    Complex q;
    float x;
    double re, im, largest_term;
  } rows[] = {
      {{1.5f, -1.2f}, 0.5f, -1.3188612525533434, 1.0386483528842619, 4.41},
      {{0.25f, -0.25f}, 0.36f, 0.82886684252715317, -0.39896241650537966, 0.376},
      {{-0.8f, 2.0f}, 0.3f, -1.8601110298017217, 1.3066743786009347, 2.98},
  };
  for (const Row& r : rows) {
    const Complex w = method_4(norm_for(r.q, r.x, 0.0f, 0.0f));
    EXPECT_LT(distance(w, r.re, r.im), 1e-6 * r.largest_term) << "q = " << r.q.re << " " << r.q.im;
  }
}

// Digit for digit: the results of an emulation of the arithmetic model in
// mpmath (tools/diffraction_emulation.py: 64-bit significand for every
// operation, single precision for every stored value). Rounding the power of
// sqrt X, a power of q or a phase, or storing a height factor before the
// product, each changes one of these.
TEST(Method4, RoundsWhereTheArithmeticModelStores) {
  struct Row {
    Complex q;
    float x, y_upper, y_lower;
    float re, im;
  } rows[] = {
      {{1.5f, -1.2f}, 0.5f, 0.0f, 0.0f, -0x1.51a0e4p+0f, 0x1.09e4d4p+0f},
      {{0.25f, -0.25f}, 0.36f, 0.1f, 0.03f, 0x1.940680p-1f, -0x1.a686c4p-2f},
      {{0.18f, -0.18f}, 0.55f, 0.2f, 0.0f, 0x1.795504p-1f, -0x1.a26aeap-2f},
  };
  for (const Row& r : rows) {
    EXPECT_EQ(method_4(norm_for(r.q, r.x, r.y_upper, r.y_lower)), (Complex{r.re, r.im}))
        << "q = " << r.q.re << " " << r.q.im << ", X = " << r.x;
  }
}

// Against the attenuation function itself at small X, both antennas on the
// ground: the residue series summed in mpmath at 30 digits over 700 modes
// (tools/residue_series_reference.py: roots of w' - q w with
// w(t) = Ai(t e^(-2 pi i/3)) by continuation in q and Newton's method; the
// last term below 1e-19 of the sum). The ten-term series
// with its coefficients as held departs from the function by a relative
// amount growing like X^(5/2) (its q^2 X^(5/2) and q X^(7/2) terms): the
// bounds are 1.5 times that departure, measured at 30 digits.
TEST(Method4, FollowsTheAttenuationFunctionAtSmallDistances) {
  struct Row {
    Complex q;
    float x;
    double re, im, relative_bound;
  } rows[] = {
      {{0.18f, -0.18f}, 0.2f, 0.942212035397, -0.221008542663, 5e-4},
      {{0.18f, -0.18f}, 0.3f, 0.901596457314, -0.278739849618, 1.3e-3},
      {{0.18f, -0.18f}, 0.45f, 0.831144948965, -0.350988915838, 3.5e-3},
      {{0.18f, -0.18f}, 0.55f, 0.779327452024, -0.391397748865, 6e-3},
      // Nearer the conductor the series is closer still.
      {{0.02f, -0.02f}, 0.3f, 0.94698708339935842, -0.074646972522329577, 6e-5},
      {{0.02f, -0.02f}, 0.55f, 0.8689046544944642, -0.14263051455810007, 6.5e-4},
  };
  for (const Row& r : rows) {
    const Complex w = method_4(norm_for(r.q, r.x, 0.0f, 0.0f));
    EXPECT_LT(distance(w, r.re, r.im) / std::hypot(r.re, r.im), r.relative_bound)
        << "q = " << r.q.re << " " << r.q.im << ", X = " << r.x;
  }
}

// Height factors: none with both heights zero, 1 - i q y for each elevated
// antenna, exactly 1 for an antenna on the ground. At X = 0 the series is 1.
// With q = 0.1 - 0.12i, 1 - i q y = (1 - 0.12 y) - 0.1 y i: 0.988 - 0.01i at
// y = 0.1 and 0.9964 - 0.003i at y = 0.03.
TEST(Method4, AppliesFirstOrderHeightGains) {
  const Complex q{0.1f, -0.12f};
  EXPECT_EQ(method_4(norm_for(q, 0.0f, 0.0f, 0.0f)), (Complex{1.0f, 0.0f}));

  const Complex upper_only = method_4(norm_for(q, 0.0f, 0.1f, 0.0f));
  EXPECT_NEAR(upper_only.re, 0.988, 1e-7);
  EXPECT_NEAR(upper_only.im, -0.01, 1e-8);
  const Complex both = method_4(norm_for(q, 0.0f, 0.1f, 0.03f));
  EXPECT_NEAR(both.re, 0.988 * 0.9964 - 0.01 * 0.003, 1e-7);
  EXPECT_NEAR(both.im, -(0.988 * 0.003 + 0.01 * 0.9964), 1e-8);

  // Elsewhere the factors multiply the series sum.
  const Complex s = method_4(norm_for(q, 0.4f, 0.0f, 0.0f));
  const Complex raised = method_4(norm_for(q, 0.4f, 0.1f, 0.0f));
  EXPECT_NEAR(raised.re, s.re * 0.988 + s.im * 0.01, 1e-7);
  EXPECT_NEAR(raised.im, s.im * 0.988 - s.re * 0.01, 1e-7);
}

// The coefficients depend on q alone: built when the flag is 1, which becomes
// 2, and kept while it is 2, whatever the heights or the q handed in later.
TEST(Method4, KeepsTheCoefficientsOfTheCase) {
  const Complex q_case{0.2f, -0.2f}, q_other{0.05f, -0.1f};
  Method4Coefficients coef;
  int32_t flag = 1;
  Complex first, second, rebuilt;
  calc_method_4(first, flag, norm_for(q_case, 0.3f, 0.0f, 0.0f), coef);
  EXPECT_EQ(flag, 2);
  calc_method_4(second, flag, norm_for(q_other, 0.3f, 0.0f, 0.0f), coef);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(second, first);

  flag = 1;
  calc_method_4(rebuilt, flag, norm_for(q_other, 0.3f, 0.0f, 0.0f), coef);
  EXPECT_EQ(flag, 2);
  EXPECT_EQ(rebuilt, method_4(norm_for(q_other, 0.3f, 0.0f, 0.0f)));
  EXPECT_NE(rebuilt, first);
}

}  // namespace
}  // namespace terra
