// Newton's method on alpha w' - beta w: the three forms of the mode equation
// it serves, and a root that does not converge reported as such.
#include "terra/diffraction/mode_root_newton.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "terra/diffraction/airy_ext.hpp"

namespace terra {
namespace {

// The next Newton correction at t relative to t, formed here on its own:
// within a few units of the extended rounding at a root.
Ext next_correction(const CExt& t, const CExt& alpha, const CExt& beta) {
  const SplitExt w = airy_w_ext(t, 1, 0);
  const SplitExt w_prime = airy_w_ext(t, 1, 1);
  const CExt r = w_prime.mantissa / w.mantissa * expl(static_cast<Ext>(w_prime.exponent - w.exponent));
  return abs((alpha * r - beta) / (alpha * t - beta * r)) / abs(t);
}

TEST(ModeRootNewton, ReachesTheRootOfEachFormOfTheModeEquation) {
  const CExt e_minus_i_pi_3{0.5L, -0.866025403784438646764L};
  const CExt q{0.6L, -0.8L};
  struct Row {
    const char* name;
    CExt start, alpha, beta;
  } rows[] = {
      // The first zeros of Ai' (-1.0188) and Ai (-2.3381) on the ray arg t = -pi/3, a little off.
      {"w' = 0", e_minus_i_pi_3 * 1.05L, {1, 0}, {0, 0}},
      {"w = 0", e_minus_i_pi_3 * 2.3L, {0, 0}, {-1, 0}},
      {"w' - q w = 0", e_minus_i_pi_3 * 1.3L, {1, 0}, q},
  };
  for (const Row& r : rows) {
    const NewtonRoot root = newton_mode_root(r.start, r.alpha, r.beta, 1e-15L);
    EXPECT_TRUE(root.converged) << r.name;
    EXPECT_LT(next_correction(root.t, r.alpha, r.beta), 1e-17L) << r.name;
  }
}

// A tolerance no correction can meet: 40 corrections, and the driver says
// that it did not converge, with the root it reached.
TEST(ModeRootNewton, SaysWhenTheToleranceIsNotReached) {
  const CExt start{0.55L, -0.9L};
  const NewtonRoot root = newton_mode_root(start, {1, 0}, {0, 0}, -1.0L);
  EXPECT_FALSE(root.converged);
  EXPECT_LT(next_correction(root.t, {1, 0}, {0, 0}), 1e-17L);
}

}  // namespace
}  // namespace terra
