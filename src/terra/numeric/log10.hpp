#pragma once

#include <bit>
#include <cmath>
#include <cstdint>

#include "terra/numeric/log10_tables.hpp"

namespace terra {

// log10 x by the x87 instructions, in the sequence the C library's long
// double log10l follows: K log2(x) with K = log10 2 (fldlg2), or, within
// 0.29 of 1, K log2(1 + m) from the exact m = x - 1, which keeps a small
// result's relative accuracy. Zero and negative x raise division by zero and
// invalid, as the library does. About 27 ns a call.
inline long double log10_by_fyl2x(long double x) {
  constexpr double near_one = 0.29;
  long double lg2;
  asm("fldlg2" : "=t"(lg2));
  const long double m = x - 1.0;
  long double result;
  if (fabsl(m) > near_one) {
    asm("fyl2x" : "=t"(result) : "0"(x), "u"(lg2) : "st(1)");
  } else {
    asm("fyl2xp1" : "=t"(result) : "0"(m == 0 ? 0.0L : m), "u"(lg2) : "st(1)");
  }
  return result;
}

// The same function of a single-precision x, K log2 x, by an exact integer
// reduction and a short series in extended arithmetic: about 10 ns a call
// against 24 for the sequence above, 23 ns of latency against 33. Zero,
// negative, subnormal, infinite and NaN x go to log10_by_fyl2x, flags and all.
//
// x = 2^e m with m in [1, 2). Then K log2 x = (e + b) K + A1 + A2 + C log(1 + r),
// r = m inv1 inv2 - 1, with the reciprocals inv1, inv2, b, A1 and A2 from the
// two tables and C = K / log 2 (see tools/log10_tables.py). r, in units of
// 2^-62, and (e + b) K + A1 + A2 = head + lo are exact integers from the bits
// of x; |r| <= 2^-17 (1 + 2^-5), and C_hi r is exact. head + C_hi r is summed
// with its rounding error kept, the rest (below 2^-16 of the result) as one
// correction, so the result rounds once, within a small fraction of an ulp of
// K log2 x. Near 1 (e + b = 0 and both points 1, where head = lo = 0) the
// result is C log(1 + r) alone, as accurate relatively however small r is.
inline long double log10_of_single(float x) {
  namespace t = log10_detail;
  const uint32_t bits = std::bit_cast<uint32_t>(x);
  const uint32_t sign_and_exponent = bits >> 23;
  if (sign_and_exponent - 1 >= 254) return log10_by_fyl2x(x);  // not positive and normal
  const uint64_t m_units = (bits & 0x7fffff) | 0x800000;  // m 2^23

  // The first point is m to 2^-9 rounded to 2^-8, the second m inv1 - 1 rounded to 2^-16.
  const t::FirstEntry& first = t::first[((((bits >> 14) & 0x1ff) + 0x201) >> 1) - t::first_point];
  constexpr int r1_units_log2 = 23 + t::inv1_bits;
  const uint64_t m_inv1 = m_units * first.inv_units;  // 1 + r1 in units of 2^-40
  const int64_t r1 = static_cast<int64_t>(m_inv1) - (int64_t{1} << r1_units_log2);
  constexpr int second_shift = r1_units_log2 - t::second_step_log2;
  const t::SecondEntry& second = t::second[((r1 + (int64_t{1} << (second_shift - 1))) >> second_shift) + t::second_reach];
  static_assert(r1_units_log2 + t::inv2_bits == t::units_log2);
  const int64_t r_units = static_cast<int64_t>(m_inv1 * second.inv_units - (uint64_t{1} << t::units_log2));
  const int64_t exponent = static_cast<int32_t>(sign_and_exponent) + first.exponent_offset;  // e + b
  const int64_t head_units = exponent * t::k_hi_units + first.a_hi_units + second.a_hi_units;
  const int64_t lo_units = exponent * t::k_lo_units + first.a_lo_units + second.a_lo_units;

  const long double r = r_units;
  const long double head = head_units * 0x1p-54L;
  static_assert(t::head_units_log2 == 54 && t::lo_units_log2 == 108);
  // head + C_hi r = sum + sum_error by a fast two-sum: |head| >= |C_hi r| unless head = 0.
  const long double cr = t::c_hi_per_unit * r;  // exact
  const long double sum = head + cr;
  const long double sum_error = cr - (sum - head);
  const long double small = (lo_units * 0x1p-108L + t::c_lo_per_unit * r) + sum_error;
  // C (log(1 + r) - r) = C r^2 q(r).
  const double* q = t::series_per_unit;
  const long double r2 = r * r;
  const long double series = r2 * ((q[0] + r * q[1]) + r2 * q[2]);
  return sum + (series + small);
}

}  // namespace terra
