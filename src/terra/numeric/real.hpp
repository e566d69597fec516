#pragma once

#include <cmath>
#include <limits>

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
// log10 x by the x87 instructions, in the sequence the C library's long
// double log10l follows, so its results are the same bits without the call:
// log10(2) log2(x), or, within 0.29 of 1, log10(2) log2(1 + m) from the
// exact m = x - 1, which keeps a small result's relative accuracy. Zero and
// negative x raise division by zero and invalid, as the library does.
inline Ext log10(Ext x) {
  constexpr double near_one = 0.29;
  Ext lg2;
  asm("fldlg2" : "=t"(lg2));
  const Ext m = x - 1.0;
  Ext result;
  if (fabsl(m) > near_one) {
    asm("fyl2x" : "=t"(result) : "0"(x), "u"(lg2) : "st(1)");
  } else {
    asm("fyl2xp1" : "=t"(result) : "0"(m == 0 ? 0.0L : m), "u"(lg2) : "st(1)");
  }
  return result;
}
inline Ext sin(Ext x) { return sinl(x); }
inline Ext cos(Ext x) { return cosl(x); }
inline Ext asin(Ext x) { return asinl(x); }
inline Ext abs(Ext x) { return fabsl(x); }
inline Ext pow(Ext x, Ext y) { return powl(x, y); }

}  // namespace terra
