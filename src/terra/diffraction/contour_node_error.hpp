#pragma once

#include "terra/numeric/complex.hpp"

namespace terra {

// Relative error of one term F(t) e^(-iXt) of the contour sum, in units of
// the rounding of the arithmetic that formed it, apart from the distance part
// X (|t| + |H|) of e^(-iXt) (added per distance; H is the ray's half length,
// over which the rounding of the rule's node moves t):
//   each Airy-type value w(s), at s = t, t - y_upper (and t - y_lower), carries
//     a few units of |s|^(3/2) (the rounding of s and the asymptotic form);
//   the rounding of the node moves F by its logarithmic derivative, about
//     sqrt|t - y| for each height gain, over |t| + |H|.
// A constant covers the rule's weights, the products and the lattice region.
inline Ext contour_node_error_weight(const CExt& t, Ext y_upper, Ext y_lower, Ext half_length) {
  const Ext reach = abs(t) + fabsl(half_length);
  const auto value_weight = [&](Ext y) {
    const Ext s = abs(CExt{t.re - y, t.im});
    return 2 * s * sqrtl(s) + reach * sqrtl(s);
  };
  Ext weight = 8 + 2 * value_weight(0) + value_weight(y_upper);
  if (y_lower > 0) weight += 2 * value_weight(y_lower);  // both kinds at t - y_lower
  return weight;
}

}  // namespace terra
