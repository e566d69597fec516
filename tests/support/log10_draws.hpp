#pragma once

// The check of terra's log10 against the long double library's log10l,
// whose x87 instruction sequence it repeats: the two must give the same
// extended bits (not just the same stored value) for every argument. The
// program takes it of distances (single-precision values of 0.001 km and
// more), of |W| (extended moduli of single-precision components, from
// about 1e-45 up to a few) and of frequencies and powers. Three classes of
// equal share:
//   stored    a single-precision value, log-uniform in [2^-20, 2^40];
//   modulus   an extended value with a random 64-bit significand,
//             log-uniform in [2^-160, 2^20];
//   near one  an extended value uniform in [0.6, 1.4], across the edges
//             |x - 1| = 0.29 where the sequence changes instruction.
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

inline bool log10_agrees(Ext x) {
  const Ext mine = terra::log10(x), library = log10l(x);
  return std::memcmp(&mine, &library, 10) == 0;
}

}  // namespace terra::testing
