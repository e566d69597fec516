#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"
#include "terra/numeric/convert.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace cexp_split_detail {

// The split exponential's two factors in extended precision, each on an
// exactly reduced argument: e^r by the x87 instruction for 2^u - 1, cos and
// sin of the angle by their series within pi/4 of a multiple of pi/2. Each
// is within about a unit of the extended format's last bit, like the long
// double library functions, at a fraction of their cost (those repeat a
// general argument reduction on every call).

// log2(e) in two pieces: the first has 38 significant bits, so its product
// with a single-precision value is exact in the extended format; the second
// holds the next 64 bits.
constexpr Ext log2_e_hi = 0x1.71547652b8p+0L;
constexpr Ext log2_e_lo = 0xbf85ddf43ff68349p-106L;

// pi/2 in three pieces (Cody-Waite): the first two have 30 significant bits,
// so k times either is exact for |k| < 2^24 and the first two subtractions
// below are exact; the third holds the next 62 bits. The remainder of pi/2
// is below 7e-39.
constexpr Ext half_pi_hi = 0x3243f6a9p-29L;
constexpr Ext half_pi_mid = -0x3bd2e7b9p-60L;
constexpr Ext half_pi_lo = -0x33b399d747f23e33p-123L;
constexpr Ext two_over_pi = 0.6366197723675813430755351L;

// Beyond this the quadrant count would no longer fit 24 bits.
constexpr float reduction_limit = 2.5e7f;

// 2^u - 1 for |u| <= 1 (the instruction's range).
inline Ext x87_exp2_minus_1(Ext u) {
  asm("f2xm1" : "+t"(u));
  return u;
}

struct CosSin {
  Ext cos, sin;
};

// Taylor coefficients of sin r / r - 1 and of cos r - 1 in powers of s = r^2,
// lowest first: (-1)^j / (2j+1)! for j = 1 ... 9 and (-1)^j / (2j)! for
// j = 1 ... 10. For |r| <= pi/4 the first omitted terms, r^21/21! and
// r^22/22!, are below 2e-22 and 5e-24, a small part of the extended format's
// last bit.
constexpr Ext sin_taylor[9] = {
    -0.1666666666666666666666667L,       0.008333333333333333333333333L,   -0.0001984126984126984126984127L,
    0.000002755731922398589065255732L, -2.505210838544171877505211e-8L,  1.605904383682161459939238e-10L,
    -7.647163731819816475901132e-13L,  2.811457254345520763198946e-15L,  -8.220635246624329716955981e-18L};
constexpr Ext cos_taylor[10] = {
    -0.5L,                              0.04166666666666666666666667L,      -0.001388888888888888888888889L,
    0.00002480158730158730158730159L,  -0.0000002755731922398589065255732L, 2.087675698786809897921009e-9L,
    -1.14707455977297247138517e-11L,   4.779477332387385297438207e-14L,    -1.561920696858622646221636e-16L,
    4.110317623312164858477991e-19L};

// cos r and sin r for |r| <= pi/4 from the series above, summed by Estrin's
// scheme (pairs, then pairs of pairs in s^2, s^4, s^8): the same terms as
// Horner's rule with a third of its chain of dependent operations. Every
// term is below the one before it, so the sum keeps the leading term's
// rounding, within about a unit of the last bit.
inline CosSin cos_sin_reduced(Ext r) {
  const Ext s = r * r;
  const Ext s2 = s * s, s4 = s2 * s2, s8 = s4 * s4;
  const Ext* a = sin_taylor;
  const Ext* b = cos_taylor;
  const Ext sin_sum = ((a[0] + a[1] * s) + s2 * (a[2] + a[3] * s)) +
                      s4 * ((a[4] + a[5] * s) + s2 * (a[6] + a[7] * s)) + s8 * a[8];
  const Ext cos_sum = ((b[0] + b[1] * s) + s2 * (b[2] + b[3] * s)) +
                      s4 * ((b[4] + b[5] * s) + s2 * (b[6] + b[7] * s)) + s8 * (b[8] + b[9] * s);
  return {1 + s * cos_sum, r + (r * s) * sin_sum};
}

// e^r for a single-precision |r| < 1, as 2^t with t = r log2(e), |t| < 1.443.
// r times the first piece of log2(e) is exact; a whole 1 taken out of it
// (exact too) leaves |u| <= 1 with the second piece added: no
// single-precision r puts r log2_e_hi within 1e-12 of +-1 (the nearest, the
// float next to ln 2, leaves 2.7e-9), far more than the second piece adds.
inline Ext exp_below_one(float r) {
  const Ext t = r * log2_e_hi;
  const Ext whole = t > 1 ? 1 : t < -1 ? -1 : 0;
  const Ext power = x87_exp2_minus_1((t - whole) + r * log2_e_lo) + 1;
  return whole > 0 ? power * 2 : whole < 0 ? power * 0.5L : power;
}

// cos x and sin x in extended precision for a single-precision x. An angle
// that is a float reduces exactly by the pieces of pi/2 above, leaving
// |r| <= pi/4.
inline CosSin cos_sin(float x) {
  if (!(std::fabs(x) < reduction_limit)) return {cosl(x), sinl(x)};
  // The nearest quadrant count, by the x87 conversion in its rounding mode
  // (to nearest; at a half either neighbour would do). |x| below the limit
  // keeps it within 24 bits.
  int32_t k;
  asm("fistpl %0" : "=m"(k) : "t"(x * two_over_pi) : "st");
  const Ext r = ((x - k * half_pi_hi) - k * half_pi_mid) - k * half_pi_lo;
  const CosSin a = cos_sin_reduced(r);
  switch (k & 3) {
    case 0: return a;
    case 1: return {-a.sin, a.cos};
    case 2: return {-a.cos, -a.sin};
    default: return {a.sin, -a.cos};
  }
}

}  // namespace cexp_split_detail

// e^z = w e^n split: n is Re z truncated toward zero and
// w = e^(Re z - n) (cos Im z + i sin Im z), so |Re z - n| < 1. Inline: the
// methods call it once per mode and distance, and its x87 work overlaps
// theirs.
inline Split cexp_split(const Complex& z) {
  using namespace cexp_split_detail;
  const int32_t n = trunc_to_int(z.re);
  const Real r = z.re - static_cast<Ext>(n);
  const Ext scale = exp_below_one(r.value());
  const CosSin angle = cos_sin(z.im);
  return {CExt{scale * angle.cos, scale * angle.sin}, n};
}

}  // namespace terra
