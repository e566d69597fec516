#pragma once

// The checks of terra's log10.
//
// Of an extended argument it is the x87 sequence of the long double
// library's log10l, and must give the same extended bits for every argument.
// The program takes it of |W| (extended moduli of single-precision
// components, from about 1e-45 up to a few). Three classes of equal share:
//   stored    a single-precision value, log-uniform in [2^-20, 2^40];
//   modulus   an extended value with a random 64-bit significand,
//             log-uniform in [2^-160, 2^20];
//   near one  an extended value uniform in [0.6, 1.4], across the edges
//             |x - 1| = 0.29 where the sequence changes instruction.
//
// Of a stored real (distances, powers, frequencies) it is log10_of_single,
// another extended-precision evaluation of the same function: it must give
// the same stored values as the x87 sequence, those the program makes of it
// (20 log10 d, 20 log10 f, 10 log10 P and 10 log10 P + 109.54), while its
// extended bits may differ in the last place.
#include <bit>
#include <cmath>
#include <cstdint>
#include <cstring>

#include "support/cexp_split_draws.hpp"
#include "terra/numeric/real.hpp"

namespace terra::testing {

enum class Log10Class { stored, modulus, near_one };
inline constexpr int log10_class_count = 3;
inline constexpr const char* log10_class_names[log10_class_count] = {"stored", "modulus", "near one"};

// An extended value 2^e (1 + f) with f a random 63-bit fraction.
inline Ext random_extended(DrawSource& g, int exponent) {
  return ldexpl(1.0L + static_cast<Ext>(g.next() >> 1) * 0x1p-63L, exponent);
}

inline Ext draw_log10_argument(DrawSource& g, Log10Class c) {
  switch (c) {
    case Log10Class::stored: return static_cast<float>(std::exp2(-20.0 + 60.0 * g.unit()));
    case Log10Class::modulus: return random_extended(g, -160 + static_cast<int>(g.next() % 181));
    default: return 0.6L + 0.8L * static_cast<Ext>(g.next() >> 1) * 0x1p-63L;
  }
}

inline bool same_extended_bits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

inline bool log10_agrees(Ext x) { return same_extended_bits(terra::log10(x), log10l(x)); }

// The stores the program makes of the log10 of a stored real.
struct Log10Stores {
  float twenty, ten, field;  // 20 L, 10 L, 10 L + 109.54
};

inline Log10Stores log10_stores(Ext l) {
  return {static_cast<float>(20.0L * l), static_cast<float>(10.0L * l), static_cast<float>(10.0L * l + 109.54f)};
}

struct StoredLog10Comparison {
  bool stores_differ, bits_differ;
};

inline StoredLog10Comparison compare_stored_log10(float x) {
  const Ext reduced = terra::log10(Real(x)), by_fyl2x = log10_by_fyl2x(x);
  // NaN stores compare by their bits.
  const Log10Stores a = log10_stores(reduced), b = log10_stores(by_fyl2x);
  return {std::memcmp(&a, &b, sizeof a) != 0, !same_extended_bits(reduced, by_fyl2x)};
}

}  // namespace terra::testing
