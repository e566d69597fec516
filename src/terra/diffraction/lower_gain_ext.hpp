#pragma once

#include <algorithm>
#include <cmath>
#include <cstdint>

#include "terra/diffraction/airy_ext.hpp"

namespace terra {

// The mantissa of the split value v on e^exponent in place of its own.
inline CExt on_exponent(const SplitExt& v, int64_t exponent) {
  return v.mantissa * std::exp(static_cast<Ext>(v.exponent - exponent));
}

// The lower antenna's height gain in the contour integrand, in extended
// precision, by both kinds of Airy-type function at t - y:
//   g(t, y) = [w2(t - y) (w1'(t) - q w1(t)) - w1(t - y) (w2'(t) - q w2(t))] (-i/2),
// from w1(t) and w1'(t) (which share their exponent). Method 6's extended sum
// takes it on every node, as its single-precision exact form; exact mode
// where Re t <= 0, since beyond, where both kinds are dominant, the bracket
// cancels and exact mode forms g from the recessive Ai instead.
inline SplitExt lower_gain_ext(const CExt& t, Ext y, const CExt& q, const SplitExt& w1, const SplitExt& dw1) {
  const SplitExt w2 = airy_w_ext(t, 2, 0), dw2 = airy_w_ext(t, 2, 1);
  const CExt f1 = on_exponent(dw1, w1.exponent) - q * w1.mantissa;  // on e^(w1.exponent)
  const CExt f2 = on_exponent(dw2, w2.exponent) - q * w2.mantissa;  // on e^(w2.exponent)
  const CExt ty{t.re - y, t.im};
  const SplitExt v1 = airy_w_ext(ty, 1, 0), v2 = airy_w_ext(ty, 2, 0);
  const int64_t first = v2.exponent + w1.exponent, second = v1.exponent + w2.exponent;
  const int64_t common = std::max(first, second);
  const CExt bracket = v2.mantissa * f1 * std::exp(static_cast<Ext>(first - common)) -
                       v1.mantissa * f2 * std::exp(static_cast<Ext>(second - common));
  return {bracket * CExt{0, -0.5L}, common};
}

}  // namespace terra
