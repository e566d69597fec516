#include "terra/flatearth/ray_to_ground.hpp"

#include "terra/flatearth/one_minus_cos.hpp"

namespace terra {
namespace {

constexpr float series_angle_limit = 0.02f;  // phi below which the series may serve
constexpr float series_term_limit = 0.01f;   // u below which it does
constexpr float right_angle = 1.5707963f;    // pi/2, held to 8 digits
// 1 - cos epsilon = 1 - a sin(alpha)/r = alpha^2/8 + u - 3u^2/2 + ...: the
// angle term is phi^2/32 with phi = 2 alpha.
constexpr float angle_term_divisor = 32.0f;

// Depression angle of the ray below the antenna's horizontal, epsilon =
// arccos(1 - v'), by its series sqrt(2 v') (1 + v'/12); v' = 1 - cos epsilon
// to second order in u and in the angle.
Real depression_series(Real phi, Real u) {
  const Real v = u * (1.0f - 0.5f * u);
  const Real v_prime = (phi * phi / angle_term_divisor - v * v) + v;
  return sqrtl(2.0f * v_prime) * (1.0f + 0.0833333f * v_prime);  // 0.0833333: 1/12 held to 7 digits
}

}  // namespace

void ray_to_ground(Real a_km, Real phi, Real h_km, Real& sin_psi, Real& r_km) {
  const Real alpha = 0.5f * phi;
  // Law of cosines between radii a + h and a, without the loss of digits of 1 - cos alpha.
  r_km = sqrtl(((a_km * a_km) * 2.0f + (a_km * h_km) * 2.0f) * one_minus_cos(alpha) + h_km * h_km);
  if (phi > 0 && phi < series_angle_limit) {
    const Ext h_over_a_phi = h_km / (a_km * phi);
    const Real u = 2.0f * (h_over_a_phi * h_over_a_phi) + 0.5f * h_km / a_km;
    if (u < series_term_limit) {
      const Real epsilon = depression_series(phi, u);
      sin_psi = sinl(epsilon - alpha);
      return;
    }
  }
  // beta: angle at the antenna between the ray and the downward vertical (law of sines).
  const Real sin_beta = a_km * sin(alpha) / r_km;
  const Real beta = asin(sin_beta);
  sin_psi = sinl(right_angle - (beta + alpha));
}

}  // namespace terra
