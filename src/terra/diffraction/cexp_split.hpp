#pragma once

#include <cstdint>
#include <xmmintrin.h>

#include "terra/diffraction/cexp_split_tables.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/convert.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace cexp_split_detail {

// The split exponential's two factors in extended precision, each on an
// exactly reduced argument: e^r within 1/128 of a sixty-fourth, cos and sin
// of the angle within 1/128 of a sixty-fourth of a multiple of pi/2, by
// tables and short series. Each is within a unit or two of the extended
// format's last bit, like the long double library functions, at a fraction
// of their cost (those repeat a general argument reduction on every call).
//
// A series' correction is below 2^-15 of the result, so double precision
// carries it with room to spare (its relative error of a few 2^-53 leaves
// below 2^-67 in the result); the extended format adds it to the table value
// last. In double precision the series run on the SSE unit beside the x87
// work, whose count of operations is what bounds the cost of a mode term:
// the kernel takes nearly a quarter less time than with every series on the
// x87.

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
//
// The series run in double precision on h rounded to double: sin h - h,
// below 2^-23 |h|, and (cos h - 1) / h^2 = -1/2 + ..., which the extended h^2
// scales, so that h^2 keeps its extended bits.
inline CosSin cos_sin_reduced(Ext r) {
  constexpr Ext sixty_fourth = 0.015625L;
  const Ext a = fabsl(r);
  const int32_t j = nearest_int(a * 64);
  const Ext h = a - j * sixty_fourth;
  const double h_d = static_cast<double>(h), s = h_d * h_d;
  const Ext sin_h = h + Ext{(h_d * s) * (sin_series[0] + s * (sin_series[1] + s * sin_series[2]))};
  const Ext cos_h_minus_1 = (h * h) * Ext{cos_series[0] + s * (cos_series[1] + s * cos_series[2])};
  const CosSinEntry& t = cos_sin_of_sixty_fourths[j];
  const Ext sin_a = t.sin + (t.sin * cos_h_minus_1 + t.cos * sin_h);
  const Ext cos_a = t.cos + (t.cos * cos_h_minus_1 - t.sin * sin_h);
  return {cos_a, r < 0 ? -sin_a : sin_a};
}

// e^r for a single-precision |r| < 1: r = j/64 + h with j the nearest
// sixty-fourth, so |h| <= 1/128, and h is exact in single precision (j/64 is
// a multiple of the unit in the last place of r, or j = 0 and h = r); then
// e^r = e^(j/64) + e^(j/64) (e^h - 1) from the table, with e^h - 1 = h + h^2 P
// and P = (e^h - 1 - h) / h^2 to its term h^5/7! in double precision, where
// h^2 is exact. The first omitted term, h^8/8!, is below 2^-71 of the
// result, which keeps the rounding of its table value and of one addition.
inline Ext exp_below_one(float r) {
  constexpr float sixty_fourth = 0.015625f;
  const int32_t j = _mm_cvtss_si32(_mm_set_ss(r * 64));  // to nearest; r * 64 is exact
  const float h = r - static_cast<float>(j) * sixty_fourth;
  const double h_d = h, s = h_d * h_d;
  const double p = (exp_series[0] + h_d * exp_series[1]) +
                   s * ((exp_series[2] + h_d * exp_series[3]) + s * (exp_series[4] + h_d * exp_series[5]));
  const Ext exp_h_minus_1 = Ext{h} + Ext{s * p};
  const Ext e_j = exp_of_sixty_fourths[j + 64];
  return e_j + e_j * exp_h_minus_1;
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
  // The fraction of a float and its whole part are floats: this
  // single-precision difference is exact, the value of Re z - n rounded once.
  const float r = z.re - static_cast<float>(n);
  const Ext scale = exp_below_one(r);
  const CosSin angle = cos_sin(z.im);
  return {CExt{scale * angle.cos, scale * angle.sin}, n};
}

}  // namespace terra
