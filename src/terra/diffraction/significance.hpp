#pragma once

#include <algorithm>
#include <cmath>
#include <limits>

#include "terra/numeric/complex.hpp"

namespace terra {

// Units of the rounding of single and extended precision (half an ulp of 1).
inline constexpr Ext single_rounding = 0x1p-24L;
inline constexpr Ext extended_rounding = 0x1p-63L;

// The estimated relative error of a sum above which its precision does not
// carry its cancellation: the distance is computed again in extended
// precision, and where even that sum exceeds it, the row has no value.
inline constexpr Ext largest_significance_loss = 0.01L;

// The quick first test of a single-precision sum S, in double precision:
// whether an error bound (in units of the single rounding) can exceed the
// limit of |S|, with |S| taken as its lower bound (|Re S| + |Im S|) / sqrt 2.
// Only where it can does the caller form its root-sum-square estimate.
inline bool may_lose_significance(double error_bound, const CExt& sum) {
  constexpr double limit = static_cast<double>(largest_significance_loss / single_rounding) / 1.4142135623730951;
  return error_bound > limit * (std::fabs(static_cast<double>(sum.re)) + std::fabs(static_cast<double>(sum.im)));
}

// Estimated relative error of a sum: the root-sum-square of the terms' errors
// (independent roundings, term by term) over the modulus of the sum. A sum
// that is zero although its terms are not has lost everything.
inline Ext significance_loss(Ext error_squares, Ext sum_abs) {
  if (error_squares == 0) return 0;
  return sum_abs > 0 ? sqrtl(error_squares) / sum_abs : std::numeric_limits<Ext>::infinity();
}

// Whether an extended value can be stored as a single-precision one.
inline bool fits_single_range(const CExt& z) {
  constexpr Ext largest = std::numeric_limits<float>::max();
  return fabsl(z.re) <= largest && fabsl(z.im) <= largest;
}

// A relative error as a diagnostic line shows it: within the single range.
inline Real shown_loss(Ext loss) { return std::min(loss, Ext(std::numeric_limits<float>::max())); }

}  // namespace terra
