#pragma once

#include <cmath>
#include <limits>

#include "terra/numeric/log10.hpp"

namespace terra {

// The arithmetic model: every stored real is an IEEE single-precision value,
// every formula is evaluated in x87 extended precision (64-bit significand,
// round to nearest) and rounded once where its result is stored.
static_assert(std::numeric_limits<long double>::digits >= 64,
              "terra needs a long double with a 64-bit significand");

// Extended-precision working value: a formula's intermediate, never stored.
using Ext = long double;

// A stored real. An expression of Reals converts to long double and runs in
// extended precision; constructing a Real from its result is the one rounding.
class Real {
 public:
  constexpr Real() = default;
  constexpr Real(long double value) : value_(static_cast<float>(value)) {}

  constexpr operator long double() const { return value_; }
  constexpr float value() const { return value_; }

 private:
  float value_ = 0.0f;
};

// Elementary functions of the model: the long double ones. They take an
// extended argument, so that a Real is widened exactly and an unrounded
// intermediate stays unrounded; the result rounds only where it is stored.
inline Ext sqrt(Ext x) { return sqrtl(x); }
inline Ext exp(Ext x) { return expl(x); }
// log10 x, the long double function, by exact reductions several times
// faster than the x87's fyl2x (log10.hpp), which remains for arguments near 1
// and the exceptional ones.
inline Ext log10(Ext x) { return log10_of_extended(x); }
inline Ext log10(Real x) { return log10_of_single(x.value()); }
inline Ext sin(Ext x) { return sinl(x); }
inline Ext cos(Ext x) { return cosl(x); }
inline Ext asin(Ext x) { return asinl(x); }
inline Ext abs(Ext x) { return fabsl(x); }
inline Ext pow(Ext x, Ext y) { return powl(x, y); }

}  // namespace terra
