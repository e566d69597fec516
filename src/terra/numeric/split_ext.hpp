#pragma once

#include <cmath>
#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// A value that may leave even the extended range, in extended precision:
// value = mantissa * e^exponent. The extended twin of Split.
struct SplitExt {
  CExt mantissa;
  int64_t exponent = 0;
};

// Products and quotients of split values multiply or divide the mantissas
// and add or subtract the exponents; nothing leaves the extended range.
inline SplitExt operator*(const SplitExt& a, const SplitExt& b) {
  return {a.mantissa * b.mantissa, a.exponent + b.exponent};
}
inline SplitExt operator/(const SplitExt& a, const SplitExt& b) {
  return {a.mantissa / b.mantissa, a.exponent - b.exponent};
}
inline SplitExt operator*(const CExt& a, const SplitExt& b) { return {a * b.mantissa, b.exponent}; }

// e^n for an exponent difference; below e^-11000 it is zero without an
// underflow of the exponential itself.
inline Ext exp_difference(int64_t n) {
  constexpr int64_t smallest = -11000;
  return n < smallest ? 0.0L : expl(static_cast<Ext>(n));
}

// a - b on the larger of the two exponents.
inline SplitExt operator-(const SplitExt& a, const SplitExt& b) {
  if (a.exponent >= b.exponent) return {a.mantissa - b.mantissa * exp_difference(b.exponent - a.exponent), a.exponent};
  return {a.mantissa * exp_difference(a.exponent - b.exponent) - b.mantissa, b.exponent};
}

// a + b likewise.
inline SplitExt operator+(const SplitExt& a, const SplitExt& b) { return a - SplitExt{-b.mantissa, b.exponent}; }

// w' - q w from the split w' and w.
inline SplitExt impedance_combination(const SplitExt& w_prime, const SplitExt& w, const CExt& q) {
  return w_prime - q * w;
}

}  // namespace terra
