#pragma once

// Arguments of cexp_split drawn from the ranges the program passes, for the
// check of its kernels against the plain form (tests/diffraction/
// cexp_split_test.cpp), and the generator the log10 draws share.
//
// Over the range sweep, the transcripts and the timing tables the program
// passes Re z in [-701, 164] and Im z in [-683, 312] (method 5's distance
// factors, the Airy-type asymptotic exponentials, method 6). The draws cover
// a wider box, in four classes of equal share:
//   uniform   Re z and Im z uniform in [-1024, 1024];
//   small     |Re z| and |Im z| log-uniform in [2^-40, 2^10], random signs;
//   quadrant  Im z within 4096 units in the last place of the float nearest
//             a multiple k pi/2 (|k| <= 652), where the reduction cancels
//             most digits; Re z uniform in [-1024, 1024];
//   fraction  Re z a uniformly drawn bit pattern below 1 in magnitude (every
//             float of (-1, 1) alike, so tiny fractions too); Im z uniform.
#include <algorithm>
#include <bit>
#include <cmath>
#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra::testing {

// splitmix64: a small, fast generator with a 64-bit state; one per thread.
class DrawSource {
 public:
  explicit DrawSource(uint64_t seed) : state_(seed) {}
  uint64_t next() {
    uint64_t z = (state_ += 0x9e3779b97f4a7c15ull);
    z = (z ^ (z >> 30)) * 0xbf58476d1ce4e5b9ull;
    z = (z ^ (z >> 27)) * 0x94d049bb133111ebull;
    return z ^ (z >> 31);
  }
  // Uniform in [0, 1) with 53 bits.
  double unit() { return static_cast<double>(next() >> 11) * 0x1p-53; }

 private:
  uint64_t state_;
};

enum class DrawClass { uniform, small, quadrant, fraction };
inline constexpr int draw_class_count = 4;
inline constexpr const char* draw_class_names[draw_class_count] = {"uniform", "small", "quadrant", "fraction"};

inline constexpr double box_half_width = 1024.0;
inline constexpr int max_quadrant = 652;  // 652 pi/2 is about 1024
inline constexpr int quadrant_ulps = 4096;

inline float draw_uniform(DrawSource& g) { return static_cast<float>((2 * g.unit() - 1) * box_half_width); }

inline float draw_small(DrawSource& g) {
  const float magnitude = static_cast<float>(std::exp2(-40.0 + 50.0 * g.unit()));
  return (g.next() & 1) ? -magnitude : magnitude;
}

inline float draw_near_quadrant(DrawSource& g) {
  const int k = static_cast<int>(g.next() % (2 * max_quadrant + 1)) - max_quadrant;
  const float nearest = static_cast<float>(k * 1.5707963267948966);
  const int offset = static_cast<int>(g.next() % (2 * quadrant_ulps + 1)) - quadrant_ulps;
  const auto bits = static_cast<int32_t>(std::bit_cast<uint32_t>(std::fabs(nearest)));
  const float moved = std::bit_cast<float>(static_cast<uint32_t>(std::max(0, bits + offset)));
  return std::signbit(nearest) ? -moved : moved;
}

inline float draw_fraction(DrawSource& g) {
  // Bit patterns of magnitudes below 1.0f (0x3f800000), with a random sign.
  const uint32_t magnitude = static_cast<uint32_t>(g.next() % 0x3f800000u);
  return std::bit_cast<float>(magnitude | ((g.next() & 1) ? 0x80000000u : 0u));
}

inline Complex draw_argument(DrawSource& g, DrawClass c) {
  switch (c) {
    case DrawClass::uniform: return Complex{draw_uniform(g), draw_uniform(g)};
    case DrawClass::small: return Complex{draw_small(g), draw_small(g)};
    case DrawClass::quadrant: return Complex{draw_uniform(g), draw_near_quadrant(g)};
    default: return Complex{draw_fraction(g), draw_uniform(g)};
  }
}

}  // namespace terra::testing
