#include "terra/diffraction/gauss_legendre_48.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <numbers>

namespace terra {
namespace {

// P_48(x) and P_48'(x) by the three-term recurrence, in long double.
struct Legendre {
  long double p, dp;
};
Legendre legendre_48(long double x) {
  long double p0 = 1, p1 = x;
  for (int n = 1; n < 48; ++n) {
    const long double p2 = ((2 * n + 1) * x * p1 - n * p0) / (n + 1);
    p0 = p1;
    p1 = p2;
  }
  return {p1, 48 * (x * p1 - p0) / (x * x - 1)};
}

// The exact rule, independently of the table: Newton's method on P_48 from the
// classical first guess cos(pi (k - 1/4) / (n + 1/2)), converged to the long
// double resolution (about 1e-19), and the weight 2 / ((1 - x^2) P_48'(x)^2).
struct Point {
  long double node, weight;
};
Point exact_point(int k) {  // k = 1 ... 48, node descending in k
  long double x = cosl(std::numbers::pi_v<long double> * (k - 0.25L) / 48.5L);
  for (int i = 0; i < 100; ++i) {
    const Legendre l = legendre_48(x);
    const long double dx = l.p / l.dp;
    x -= dx;
    if (fabsl(dx) < 1e-19L) break;
  }
  const Legendre l = legendre_48(x);
  return {x, 2 / ((1 - x * x) * l.dp * l.dp)};
}

TEST(GaussLegendre48, MatchesTheExactRule) {
  for (int i = 0; i < 48; ++i) {
    const Point exact = exact_point(48 - i);  // ascending order
    const float node = gl48_node[i], weight = gl48_weight[i];
    // The required bound on the held values.
    EXPECT_NEAR(node, static_cast<double>(exact.node), 1.1e-7) << "node " << i + 1;
    EXPECT_NEAR(weight, static_cast<double>(exact.weight), 1.1e-7) << "weight " << i + 1;
    // Each is the single-precision value nearest to the exact one: within half
    // a unit in the last place, which catches a wrong digit anywhere.
    const long double node_half_ulp = 0.5L * (nextafterf(fabsf(node), 1.0f) - fabsf(node));
    const long double weight_half_ulp = 0.5L * (nextafterf(weight, 1.0f) - weight);
    EXPECT_LE(fabsl(node - exact.node), node_half_ulp) << "node " << i + 1;
    EXPECT_LE(fabsl(weight - exact.weight), weight_half_ulp) << "weight " << i + 1;
  }
}

TEST(GaussLegendre48, HoldsTheQuotedValuesInOrder) {
  // The ends and the middle of the table, as quoted to their last digit.
  EXPECT_NEAR(gl48_node[0], -0.9987710, 1e-7);
  EXPECT_NEAR(gl48_node[23], -0.0323802, 1e-7);
  EXPECT_NEAR(gl48_node[24], 0.0323802, 1e-7);
  EXPECT_NEAR(gl48_node[47], 0.9987710, 1e-7);
  EXPECT_NEAR(gl48_weight[0], 0.00315335, 1e-8);
  EXPECT_NEAR(gl48_weight[47], 0.00315335, 1e-8);
  EXPECT_NEAR(gl48_weight[23], 0.06473769, 1e-8);
  EXPECT_NEAR(gl48_weight[24], 0.06473769, 1e-8);
  long double sum = 0;
  for (int i = 0; i < 48; ++i) {
    if (i > 0) {
      EXPECT_LT(gl48_node[i - 1], gl48_node[i]) << "node " << i + 1;
    }
    EXPECT_EQ(gl48_node[i], -gl48_node[47 - i]) << "node " << i + 1;
    EXPECT_EQ(gl48_weight[i], gl48_weight[47 - i]) << "weight " << i + 1;
    sum += gl48_weight[i];
  }
  // The weights integrate 1 over [-1, 1]; 48 roundings of at most 2e-9 each.
  EXPECT_NEAR(static_cast<double>(sum), 2.0, 1e-7);
}

}  // namespace
}  // namespace terra
