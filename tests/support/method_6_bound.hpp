#pragma once

namespace terra::testing {

// Bound on the difference between the program's W and the same sums
// evaluated at 30 digits from the exact case quantities, relative to |W|:
//  - rounding: every term carries about 1e-6 relative (Airy-type mantissas to
//    a few units of single precision, then some ten stored products), so W
//    carries 1e-6 times the cancellation ratio C = sum |term| / |sum|; we
//    allow ten times that for the nodes and first root held in single
//    precision;
//  - inputs: the dialog's single-precision q, X and heights (with m from the
//    exponent 0.3333333) lie within 5e-7 relative of the exact ones, and W
//    moves by its condition number K (sum over q, X, y_upper, y_lower of
//    |d ln W / d ln input|, by finite differences with mpmath) times that.
inline double method_6_bound(double cancellation, double condition) { return 1e-5 * cancellation + 5e-7 * condition; }

}  // namespace terra::testing
