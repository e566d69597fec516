#include "terra/exact/contour_integrand.hpp"

#include <cmath>

#include "terra/diffraction/lower_gain_ext.hpp"
#include "terra/exact/estimate.hpp"
#include "terra/numeric/split_ext.hpp"

namespace terra::exact {
namespace {

constexpr CExt omega{-0.5L, 0.866025403784438646764L};            // e^(2 pi i/3)
constexpr CExt half_e_i_pi_6{0.433012701892219323382L, 0.25L};     // e^(i pi/6)/2

// sqrt(pi) Ai(z) and sqrt(pi) Ai'(z) as kind-1 values at z e^(2 pi i/3):
// w1(z e^(2 pi i/3)) = 2 sqrt(pi) e^(-i pi/6) Ai(z).
SplitExt sqrt_pi_ai(const CExt& z) { return half_e_i_pi_6 * airy_w_ext(z * omega, 1, 0); }
// The chain rule brings the extra omega: d/dz w1(z omega) = omega w1'(z omega).
SplitExt sqrt_pi_ai_prime(const CExt& z) { return (half_e_i_pi_6 * omega) * airy_w_ext(z * omega, 1, 1); }

}  // namespace

IntegrandValue contour_integrand(const CExt& t, const CExt& q, Ext y_upper, Ext y_lower) {
  const SplitExt w1 = airy_w_ext(t, 1, 0), dw1 = airy_w_ext(t, 1, 1);
  const SplitExt w1_impedance = impedance_combination(dw1, w1, q);
  const CExt upper{t.re - y_upper, t.im};
  IntegrandValue f{airy_w_ext(upper, 1, 0) / w1_impedance, phase_size(t) + phase_size(upper)};
  if (y_lower <= 0) return f;

  const CExt lower{t.re - y_lower, t.im};
  SplitExt gain;
  if (t.re > 0) {
    const SplitExt ai_impedance = impedance_combination(sqrt_pi_ai_prime(t), sqrt_pi_ai(t), q);
    gain = sqrt_pi_ai(lower) * w1_impedance - airy_w_ext(lower, 1, 0) * ai_impedance;
  } else {
    gain = lower_gain_ext(t, y_lower, q, w1, dw1);
  }
  f.value = f.value * gain;
  f.phase += 2 * phase_size(lower) + phase_size(t);
  return f;
}

}  // namespace terra::exact
