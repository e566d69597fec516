#pragma once

#include "terra/diffraction/airy_ext.hpp"
#include "terra/exact/split_ext_ops.hpp"

namespace terra {

// The integrand of the attenuation integral without its distance factor,
//   F(t) = w1(t - y_upper) g(t, y_lower) / (w1'(t) - q w1(t)),
//   g(t, y) = (-i/2) [w2(t - y) (w1'(t) - q w1(t)) - w1(t - y) (w2'(t) - q w2(t))],
// the height gain of the lower antenna being the solution of g'' = (t - y) g
// in y with g(t, 0) = 1 and dg/dy(t, 0) = -q. Where both w1 and w2 are
// dominant (Re t > 0) their difference is the recessive Ai and g is formed
// from it, g = sqrt(pi) [Ai(t - y) (w1'(t) - q w1(t)) - w1(t - y) (Ai'(t) - q Ai(t))],
// so that neither form subtracts two values far larger than g.
struct IntegrandValue {
  SplitExt value;
  Ext phase = 0;  // the size of the phases of its Airy-type factors, for the rounding estimate
};

IntegrandValue contour_integrand(const CExt& t, const CExt& q, Ext y_upper, Ext y_lower);

// g(t, y) in its form by both kinds at t - y, from w1'(t) - q w1(t).
// contour_integrand takes it where Re t <= 0; method 6's extended sum takes
// it on every node, as the single-precision sum's exact form does.
inline SplitExt lower_gain_by_both_kinds(const CExt& t, Ext y, const CExt& q, const SplitExt& w1_impedance) {
  const CExt lower{t.re - y, t.im};
  using exact::operator*, exact::operator-, exact::impedance_combination;
  const SplitExt w2_impedance = impedance_combination(airy_w_ext(t, 2, 1), airy_w_ext(t, 2, 0), q);
  const CExt minus_half_i{0, -0.5L};
  return minus_half_i * (airy_w_ext(lower, 2, 0) * w1_impedance - airy_w_ext(lower, 1, 0) * w2_impedance);
}

}  // namespace terra
