#pragma once

#include "terra/numeric/complex.hpp"

namespace terra {

// Relative error of one term of the residue series, in units of the rounding
// of the arithmetic that formed it, apart from the distance part X |t| of the
// factor e^(-i X t) (added per distance). The rounding of the root t moves
//   w(t), whose logarithmic derivative is q at the root: |q| |t| units, twice
//     (w(t)^2 divides the term; near a zero of w, for large |q|, this leads);
//   w(t - y), whose logarithmic derivative is about sqrt|t - y|:
//     |t| sqrt|t - y| units for each elevated antenna.
// The rounding of the argument t - y and the asymptotic form of w(s) carry
// another few units of |s|^(3/2) for each value. A constant covers the
// products and the lattice region.
inline Ext mode_term_error_weight(const CExt& t, const CExt& q, Ext y_upper, Ext y_lower) {
  const Ext t_abs = abs(t);
  const auto airy_weight = [&](Ext y) {
    const Ext s = abs(CExt{t.re - y, t.im});
    return 2 * s * sqrtl(s);
  };
  const auto gain_weight = [&](Ext y) {
    return airy_weight(y) + t_abs * sqrtl(abs(CExt{t.re - y, t.im}));
  };
  Ext weight = 8 + 2 * (abs(q) * t_abs + airy_weight(0));
  if (y_upper > 0) weight += gain_weight(y_upper);
  if (y_lower > 0) weight += gain_weight(y_lower);
  return weight;
}

}  // namespace terra
