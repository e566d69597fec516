// cexp_split's kernels against the oracle below, the plain form they replace,
// on a million drawn arguments (tests/support/cexp_split_draws.hpp says how
// they are drawn). Both are extended-precision evaluations of the same
// function, so no stored component may differ.
#include <gtest/gtest.h>

#include <bit>
#include <cmath>
#include <cstdint>

#include "support/cexp_split_draws.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

using testing::DrawClass;

// The oracle: e^(Re z - n) by the long double library's expl, and cos and
// sin of Im z by cosl and sinl on the angle reduced exactly by multiples of
// pi/2 (pi/2 in three parts, the first two exact in products with k).
void oracle_cexp_split(const Complex& z, Complex& w, int32_t& n) {
  constexpr Ext half_pi_hi = 0x3243f6a9p-29L;
  constexpr Ext half_pi_mid = -0x3bd2e7b9p-60L;
  constexpr Ext half_pi_lo = -0x33b399d747f23e33p-123L;
  constexpr Ext two_over_pi = 0.6366197723675813430755351L;
  n = trunc_to_int(z.re);
  const Real r = z.re - static_cast<Ext>(n);
  const Ext scale = expl(r);
  Ext c, s;
  if (!(std::fabs(z.im) < 2.5e7f)) {
    c = cosl(z.im);
    s = sinl(z.im);
  } else {
    const Ext quadrants = z.im * two_over_pi;
    const int32_t k = trunc_to_int(quadrants >= 0 ? quadrants + 0.5L : quadrants - 0.5L);
    const Ext x = ((z.im - k * half_pi_hi) - k * half_pi_mid) - k * half_pi_lo;
    const Ext cx = cosl(x), sx = sinl(x);
    switch (k & 3) {
      case 0: c = cx, s = sx; break;
      case 1: c = -sx, s = cx; break;
      case 2: c = -cx, s = -sx; break;
      default: c = sx, s = -cx; break;
    }
  }
  w = CExt{scale * c, scale * s};
}

// Whether the kernel and the oracle store the same n and the same bits in both components.
bool agrees_with_oracle(const Complex& z) {
  const auto [w, n] = cexp_split(z);
  Complex w_oracle;
  int32_t n_oracle = 0;
  oracle_cexp_split(z, w_oracle, n_oracle);
  return n == n_oracle && std::bit_cast<uint64_t>(w) == std::bit_cast<uint64_t>(w_oracle);
}

TEST(CexpSplit, StoresWhatTheOracleStores) {
  constexpr int draws_per_class = 250'000;
  testing::DrawSource g(20261224);
  for (int c = 0; c < testing::draw_class_count; ++c) {
    int differing = 0;
    for (int i = 0; i < draws_per_class; ++i) {
      const Complex z = testing::draw_argument(g, static_cast<DrawClass>(c));
      if (!agrees_with_oracle(z)) {
        ++differing;
        ADD_FAILURE() << testing::draw_class_names[c] << ": differs at " << z.re << " " << z.im;
      }
    }
    EXPECT_EQ(differing, 0) << testing::draw_class_names[c];
  }
}

}  // namespace
}  // namespace terra
