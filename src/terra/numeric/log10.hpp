#pragma once

#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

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

// log10_by_fyl2x out of line: the rare call then leaves the common path's
// result on the x87 stack, where it would otherwise pass through memory.
[[gnu::noinline, gnu::cold]] inline long double log10_by_fyl2x_apart(long double x) { return log10_by_fyl2x(x); }

// The same function of an extended x, by the same tables: about 10 ns a call
// against fyl2x's 27, with a shorter latency. Within 0.29 of 1, and outside
// 2^-512 <= x < 2^512 (zero, negative, subnormal, unnormal, infinite and NaN
// x among them), x goes to log10_by_fyl2x, flags and all, which keeps a
// result near 0 its relative accuracy.
//
// The reduction is the single-precision one on the 64-bit significand, in
// 128-bit integers, where it stays exact: r = m inv1 inv2 - 1 is an integer
// in units of 2^-102, r_hi + r_lo with r_hi to 2^-62 as above. The leading
// part, head + C_hi r_hi, is then exactly T_hi 2^-55 + T_lo 2^-81 with
// integers T_hi and T_lo: the extended format takes T_hi exactly, and double
// precision on the SSE unit carries every correction: T_lo, lo, C_lo r_hi,
// C r_lo and the series. Away from 1 the result is at least 0.11 while the
// corrections are below 2^-34 (below 2^-30 of the result), so their double
// rounding errors, a few 2^-53 of them, stay below 2^-85: under 2^-18 of the
// result's last bit, as is the omitted term C r^5 / 5 (2^-87); the omitted
// C r r_lo is below 2^-80, 2^-13 of it. The one extended addition rounds the
// result: within a small fraction of an ulp of K log2 x. The critical path is
// integer work and three x87 operations, against the sequence's microcode.
inline long double log10_of_extended(long double x) {
  namespace t = log10_detail;
  using u128 = unsigned __int128;
  using i128 = __int128;
  struct {
    uint64_t significand;  // m 2^63, its leading bit explicit
    uint16_t sign_and_exponent;
  } bits;
  std::memcpy(&bits, &x, 10);

  // The bits of a positive x as one integer grow with x: both ranges of the
  // reduction are ranges of that key. 1 +- 0.29 (double) are exact in the
  // extended format, 0.29 being a multiple of 2^-54.
  constexpr int bias = 16383, exponent_reach = 512;
  constexpr auto key_of = [](uint64_t biased_exponent, uint64_t significand) {
    return (u128{biased_exponent} << 64) | significand;
  };
  constexpr uint64_t near_one_units = static_cast<uint64_t>(0.29 * 0x1p54);
  static_assert(near_one_units * 0x1p-54 == 0.29);
  constexpr u128 above_one = key_of(bias, ((uint64_t{1} << 54) + near_one_units) << 9);
  constexpr u128 below_one = key_of(bias - 1, ((uint64_t{1} << 54) - near_one_units) << 10);
  constexpr u128 lowest = key_of(bias - exponent_reach, uint64_t{1} << 63);
  constexpr u128 beyond = key_of(bias + exponent_reach, 0);
  const u128 key = key_of(bits.sign_and_exponent, bits.significand);
  const bool far_above_one = key - (above_one + 1) < beyond - (above_one + 1);
  const bool far_below_one = key - lowest < below_one - lowest;
  if (!(far_above_one || far_below_one) || (bits.significand >> 63) == 0) [[unlikely]] {
    return log10_by_fyl2x_apart(x);
  }
  const uint64_t m = bits.significand;

  const t::FirstEntry& first = t::first[((((m >> 54) & 0x1ff) + 0x201) >> 1) - t::first_point];
  constexpr int r1_units_log2 = 63 + t::inv1_bits;
  const u128 m_inv1 = u128{m} * first.inv_units;  // 1 + r1 in units of 2^-80
  const i128 r1 = static_cast<i128>(m_inv1) - (i128{1} << r1_units_log2);
  constexpr int second_shift = r1_units_log2 - t::second_step_log2;
  const t::SecondEntry& second =
      t::second[static_cast<int64_t>((r1 + (i128{1} << (second_shift - 1))) >> second_shift) + t::second_reach];
  constexpr int r_units_log2 = r1_units_log2 + t::inv2_bits;
  const i128 r_units = static_cast<i128>(m_inv1 * second.inv_units - (u128{1} << r_units_log2));
  constexpr int r_lo_bits = r_units_log2 - t::units_log2;
  const int64_t r_hi = static_cast<int64_t>(r_units >> r_lo_bits);  // r to 2^-62, rounded down
  const uint64_t r_lo = static_cast<uint64_t>(r_units) & ((uint64_t{1} << r_lo_bits) - 1);
  const int64_t exponent = int64_t{bits.sign_and_exponent} + first.exponent_offset + (127 - bias);  // e + b
  const int64_t head_units = exponent * t::k_hi_units + first.a_hi_units + second.a_hi_units;
  const int64_t lo_units = exponent * t::k_lo_units + first.a_lo_units + second.a_lo_units;

  // head + C_hi r_hi = T_hi 2^-55 + T_lo 2^-81 exactly, with c = C_hi 2^81 per unit of r, an
  // 18-bit integer: head is a whole number of 2^-55, c r_hi fits 64 bits, and T_hi (below 2^63) is
  // 2 head plus c r_hi to 2^-55, rounded down.
  constexpr int64_t c_hi_units = static_cast<int64_t>(t::c_hi_per_unit * 0x1p81);
  static_assert(c_hi_units * 0x1p-81 == t::c_hi_per_unit && c_hi_units < (int64_t{1} << 18));
  const int64_t c_r = c_hi_units * r_hi;
  const int64_t total_hi = 2 * head_units + (c_r >> 26);
  const uint64_t total_lo = static_cast<uint64_t>(c_r) & ((uint64_t{1} << 26) - 1);

  const double r = static_cast<double>(r_hi);  // exact: 46 bits
  const double r2 = r * r;
  const double* q = t::series_per_unit;
  const double series = r2 * ((q[0] + r * q[1]) + r2 * q[2]);
  constexpr double c_per_lo_unit = (t::c_hi_per_unit + t::c_lo_per_unit) * 0x1p-40;
  static_assert(r_lo_bits == 40);
  const double others = ((static_cast<double>(lo_units) * 0x1p-108 + t::c_lo_per_unit * r) +
                         c_per_lo_unit * static_cast<double>(r_lo)) +
                        static_cast<double>(total_lo) * 0x1p-81;
  const double correction = series + others;
  return static_cast<long double>(total_hi) * 0x1p-55L + static_cast<long double>(correction);
}

}  // namespace terra
