#pragma once

#include <cstdint>

#include "terra/diffraction/cexp_split_tables.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/convert.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace cexp_split_detail {

// The split exponential's two factors in extended precision, each on an
// exactly reduced argument: e^r by the x87 instruction for 2^u - 1, cos and
// sin of the angle within 1/128 of a sixty-fourth of a multiple of pi/2, by
// a table and short series. Each is within a unit or two of the extended
// format's last bit, like the long double library functions, at a fraction
// of their cost (those repeat a general argument reduction on every call).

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

// The nearest integer by the x87 conversion in its rounding mode (to
// nearest; at a half either neighbour would do) of a value within the
// 32-bit range.
inline int32_t nearest_int(Ext x) {
  int32_t k;
  asm("fistpl %0" : "=m"(k) : "t"(x) : "st");
  return k;
}

// cos r and sin r for |r| <= pi/4: |r| = j/64 + h with j the nearest
// sixty-fourth, so |h| <= 1/128 and h is exact (j/64 is a multiple of the
// unit in the last place of |r|); then the addition theorems on the table's
// cos and sin of j/64 and the series of cos h - 1 and sin h - h, whose first
// omitted terms, h^8/8! and h^9/9!, are below 2^-71 and 2^-74 of their
// values. The small corrections are added last, so each result keeps the
// rounding of its table value and of one addition.
inline CosSin cos_sin_reduced(Ext r) {
  constexpr Ext sixty_fourth = 0.015625L;
  const Ext a = fabsl(r);
  const int32_t j = nearest_int(a * 64);
  const Ext h = a - j * sixty_fourth;
  const Ext s = h * h;
  const Ext sin_h = h + (h * s) * (sin_series[0] + s * (sin_series[1] + s * sin_series[2]));
  const Ext cos_h_minus_1 = s * (cos_series[0] + s * (cos_series[1] + s * cos_series[2]));
  const CosSinEntry& t = cos_sin_of_sixty_fourths[j];
  const Ext sin_a = t.sin + (t.sin * cos_h_minus_1 + t.cos * sin_h);
  const Ext cos_a = t.cos + (t.cos * cos_h_minus_1 - t.sin * sin_h);
  return {cos_a, r < 0 ? -sin_a : sin_a};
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
  // The nearest quadrant count; |x| below the limit keeps it within 24 bits.
  const int32_t k = nearest_int(x * two_over_pi);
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
