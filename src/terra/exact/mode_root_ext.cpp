#include "terra/exact/mode_root_ext.hpp"

#include <cmath>

#include "terra/diffraction/mode_root_newton.hpp"

namespace terra::exact {
namespace {

constexpr Ext three_pi_over_8 = 1.17809724509617246442L;
constexpr CExt rotation{0.5L, -0.866025403784438646764L};  // e^(-i pi/3)
// A correction of about nine extended roundings of t: where the corrections
// reach the noise of airy_w_ext. Exact mode's digits rest on its roots ending
// here.
constexpr Ext newton_tolerance = 1e-18L;
constexpr int32_t steps_per_unit_distance = 16;

// Magnitudes of the zeros of Ai' (a'_k) and of Ai (a_k), k = s + 1, from
// their asymptotic expansions in T = (3 pi/8)(4k - 3) and (3 pi/8)(4k - 1);
// a few digits for the first zeros, which is all a Newton start needs.
Ext ai_prime_zero_start(int32_t s) {
  const Ext t = three_pi_over_8 * (4.0L * s + 1);
  const Ext t2 = 1 / (t * t);
  return powl(t, 2.0L / 3) * (1 - t2 * (7.0L / 48 - t2 * 35.0L / 288));
}
Ext ai_zero_start(int32_t s) {
  const Ext t = three_pi_over_8 * (4.0L * s + 3);
  const Ext t2 = 1 / (t * t);
  return powl(t, 2.0L / 3) * (1 + t2 * (5.0L / 48 - t2 * 5.0L / 36));
}

// Newton's method at exact mode's tolerance; where it does not get there,
// its last iterate.
CExt newton(const CExt& t, const CExt& alpha, const CExt& beta) {
  return newton_mode_root(t, alpha, beta, newton_tolerance).t;
}

// The classical Runge-Kutta method for dt/dv = slope(t, v) from v = 0 to
// v = end in n equal steps.
template <class Slope>
CExt runge_kutta(CExt t, const CExt& end, int32_t n, Slope slope) {
  const CExt h = end / static_cast<Ext>(n);
  const CExt half = h * 0.5L;
  for (int32_t i = 0; i < n; ++i) {
    const CExt v = h * static_cast<Ext>(i);
    const CExt k1 = slope(t, v) * h;
    const CExt k2 = slope(t + k1 * 0.5L, v + half) * h;
    const CExt k3 = slope(t + k2 * 0.5L, v + half) * h;
    const CExt k4 = slope(t + k3, v + h) * h;
    t = t + (k1 + k2 * 2.0L + k3 * 2.0L + k4) / 6.0L;
  }
  return t;
}

int32_t step_count(Ext distance) {
  return steps_per_unit_distance * (static_cast<int32_t>(std::fmin(distance, 1e6L)) + 2);
}

}  // namespace

CExt mode_root_ext(int32_t s, const CExt& q) {
  const CExt q2 = q * q;
  const CExt from_zero = rotation * ai_prime_zero_start(s);
  const CExt from_infinity = rotation * ai_zero_start(s);
  const Ext d_zero = abs(CExt{1, 0} - q2 / from_zero);
  const Ext d_infinity = abs(CExt{1, 0} - from_infinity / q2);
  const CExt one{1, 0};
  CExt t;
  if (d_zero < d_infinity) {
    t = newton(from_zero, one, CExt{});  // w' = 0
    t = runge_kutta(t, q, step_count(d_zero), [](const CExt& at, const CExt& v) { return CExt{1, 0} / (at - v * v); });
  } else {
    t = newton(from_infinity, CExt{}, CExt{-1, 0});  // w = 0
    t = runge_kutta(t, one / q, step_count(d_infinity),
                    [](const CExt& at, const CExt& p) { return CExt{1, 0} / (CExt{1, 0} - at * p * p); });
  }
  return newton(t, one, q);
}

}  // namespace terra::exact
