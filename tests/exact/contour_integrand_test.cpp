// The integrand of the attenuation integral: the lower antenna's height gain,
// formed by both kinds (lower_gain_ext: method 6's extended sum on every
// node, exact mode where Re t <= 0) or from the recessive Ai (exact mode
// where Re t > 0).
#include "terra/exact/contour_integrand.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <complex>

#include "terra/diffraction/lower_gain_ext.hpp"

namespace terra::exact {
namespace {

using CLong = std::complex<long double>;

CLong value_of(const SplitExt& v) {
  return CLong{v.mantissa.re, v.mantissa.im} * std::exp(static_cast<long double>(v.exponent));
}

SplitExt gain_by_both_kinds(const CExt& t, Ext y, const CExt& q) {
  return lower_gain_ext(t, y, q, airy_w_ext(t, 1, 0), airy_w_ext(t, 1, 1));
}

constexpr CExt q{0.3L, -0.7L};
// Nodes of both rays, on both sides of Re t = 0, inside and beyond the
// lattice region of the Airy-type functions. (Far out at Re t > 0, where both
// kinds are dominant, the form by both kinds cancels: at 9 - 8i it is off by
// 3e-9 even on the ground, which is why the integrand forms g from Ai there.)
constexpr CExt nodes[] = {{-3.0L, -1.0L}, {-0.5L, -2.0L}, {-9.0L, -8.0L}, {-2.0L, -11.0L},
                          {0.5L, -0.5L},  {2.0L, -1.0L},  {1.2L, -3.0L}};

// g(t, 0) = 1: the Wronskian w1 w2' - w1' w2 = -2i normalises the form by
// both kinds.
TEST(ContourIntegrand, LowerGainByBothKindsIsOneOnTheGround) {
  for (const CExt& t : nodes) {
    const CLong g = value_of(gain_by_both_kinds(t, 0, q));
    EXPECT_LT(std::abs(g - CLong{1}), 1e-16L) << "t = " << t.re << " " << t.im;
  }
}

// F(t, y) / F(t, 0) is the gain the integrand took; at heights where the two
// kinds cancel by little it is the form by both kinds, whichever form the
// integrand chose for t.
TEST(ContourIntegrand, TakesTheLowerGainOfEitherForm) {
  for (const CExt& t : nodes) {
    for (const Ext y : {0.25L, 1.0L}) {
      const CLong taken = value_of(contour_integrand(t, q, 2, y).value) / value_of(contour_integrand(t, q, 2, 0).value);
      const CLong both_kinds = value_of(gain_by_both_kinds(t, y, q));
      EXPECT_LT(std::abs(taken / both_kinds - CLong{1}), 1e-15L) << "t = " << t.re << " " << t.im << ", y = " << y;
    }
  }
}

}  // namespace
}  // namespace terra::exact
