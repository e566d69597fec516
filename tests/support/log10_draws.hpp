#pragma once

// The checks of terra's log10.
//
// Of an extended argument it is log10_of_extended, an extended-precision
// evaluation of what the x87 sequence log10_by_fyl2x computes. The program
// takes it of |W|, the extended modulus of two single-precision components,
// and stores 20 log10 |W| in single precision: that store must be the
// sequence's, while the extended bits may differ in the last place. Three
// classes of equal share, |W| drawn as the program forms it:
//   modulus   |W| log-uniform in [1e-38, 10], its angle uniform;
//   one zero  one component zero, the other log-uniform in [1e-38, 10];
//   near one  |W| uniform in [0.7, 1.3], its angle uniform, across the
//             edges |x - 1| = 0.29 where the kernel gives way to the sequence.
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
#include "terra/numeric/complex.hpp"
#include "terra/numeric/real.hpp"

namespace terra::testing {

enum class Log10Class { modulus, one_zero, near_one };
inline constexpr int log10_class_count = 3;
inline constexpr const char* log10_class_names[log10_class_count] = {"modulus", "one zero", "near one"};

// The extended modulus of single-precision components, as the program forms |W|.
inline Ext modulus(float re, float im) { return abs(CExt{re, im}); }

inline Ext polar_modulus(DrawSource& g, double magnitude) {
  constexpr double two_pi = 6.283185307179586;
  const double angle = two_pi * g.unit();
  return modulus(static_cast<float>(magnitude * std::cos(angle)), static_cast<float>(magnitude * std::sin(angle)));
}

inline Ext draw_log10_argument(DrawSource& g, Log10Class c) {
  const double log_uniform = std::pow(10.0, -38.0 + 39.0 * g.unit());
  switch (c) {
    case Log10Class::modulus: return polar_modulus(g, log_uniform);
    case Log10Class::one_zero: {
      const float component = static_cast<float>(log_uniform);
      return g.next() & 1 ? modulus(component, 0.0f) : modulus(0.0f, component);
    }
    default: return polar_modulus(g, 0.7 + 0.6 * g.unit());
  }
}

inline bool same_extended_bits(Ext a, Ext b) { return std::memcmp(&a, &b, 10) == 0; }

struct ExtendedLog10Comparison {
  bool store_differs, bits_differ;
};

// The program's store of 20 log10 |W| by the kernel and by the x87 sequence.
inline ExtendedLog10Comparison compare_extended_log10(Ext w) {
  const Ext kernel = terra::log10(w), by_fyl2x = log10_by_fyl2x(w);
  const float a = static_cast<float>(20.0L * kernel), b = static_cast<float>(20.0L * by_fyl2x);
  return {std::memcmp(&a, &b, sizeof a) != 0, !same_extended_bits(kernel, by_fyl2x)};
}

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
