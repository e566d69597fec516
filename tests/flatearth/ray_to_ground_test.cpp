#include "terra/flatearth/ray_to_ground.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace terra {
namespace {

constexpr float earth_radius_km = 6367.39f;
constexpr double half_ulp = 0x1p-24;

// The exact triangle from mpmath at 30 digits: r = sqrt((a+h)^2 + a^2 -
// 2a(a+h) cos alpha), sin psi = ((a+h) cos alpha - a)/r, alpha = phi/2 of the
// single-precision arguments (tests/flatearth/two_ray_reference.py).
//
// Bounds. r: 1 - cos alpha from its series (relative alpha^4/360 for alpha <=
// 0.2) and a few roundings. Exact branch: sin psi = cos(beta + alpha) with
// beta = arcsin(a sin alpha / r), whose error is that of sin beta times
// tan beta, plus the roundings of beta and of pi/2 (below 2^-22). Series
// branch: the dropped terms of v' are of order alpha^4, alpha^2 u and u^3, an
// error of that over epsilon in the depression angle, plus the roundings of
// epsilon and alpha. Where the exact branch loses digits near grazing rays
// the series keeps them: the rows at phi = 0.0199 and 0.02 show both.
TEST(RayToGround, AgainstTheExactTriangle) {
  struct Row {
    float phi, h_km;
    bool series;
    double r_km, sin_psi;
  } rows[] = {
      {0.0199f, 0.01f, true, 63.35532016909255, -0.0048171433154659262},
      {0.02f, 0.01f, false, 63.673685421415476, -0.0048429321738171658},
      {0.0199f, 1.0f, true, 63.368135306546412, 0.010806051559310964},
      {0.0199f, 0.2f, true, 63.35658029260207, -0.001818296670618307},
      {0.005f, 0.001f, true, 15.918472121965249, -0.0011871796399083163},
      {0.01f, 10.0f, false, 33.394327602428594, 0.29706490608335905},  // u > 0.01
      {0.1f, 0.1f, false, 318.33886456096428, -0.02468346067319348},
      {0.3f, 20.0f, false, 955.92006061107695, -0.054108616251470983},
      {0.0f, 0.5f, false, 0.5, 1.0},  // the foot itself: straight down
  };
  for (const Row& row : rows) {
    Real sin_psi, r_km;
    ray_to_ground(earth_radius_km, row.phi, row.h_km, sin_psi, r_km);
    const double alpha = 0.5 * row.phi, h_over_a = row.h_km / earth_radius_km;
    const double series_r_error = alpha <= 0.2 ? std::pow(alpha, 4) / 720 : 0;
    EXPECT_NEAR(r_km.value(), row.r_km, (series_r_error + 6 * half_ulp) * row.r_km) << "phi " << row.phi;

    const double epsilon = std::asin(row.sin_psi) + alpha;  // depression angle at the antenna
    double bound;
    if (row.series) {
      const double u = 2 * std::pow(h_over_a / row.phi, 2) + 0.5 * h_over_a;
      bound = (std::pow(alpha, 4) + alpha * alpha * u + std::pow(u, 3)) / epsilon + 4 * half_ulp * (epsilon + alpha);
    } else {
      const double tan_beta = std::cos(epsilon) / std::sin(epsilon);
      bound = (series_r_error + 6 * half_ulp) * tan_beta + 4 * half_ulp;
    }
    EXPECT_NEAR(sin_psi.value(), row.sin_psi, bound) << "phi " << row.phi << " h " << row.h_km;
  }
}

}  // namespace
}  // namespace terra
