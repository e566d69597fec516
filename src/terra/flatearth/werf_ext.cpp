#include "terra/flatearth/werf_ext.hpp"

#include "terra/flatearth/werf_ext_lattice.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

// Regions of the first quadrant (zeta = |x| + i|y|):
//   |x| < 7.5 and |y| < 3.5   Taylor series about the nearest lattice point,
//                             |h| <= 0.71, summed to a relative term of 2^-66;
//                             the forward recurrence of the coefficients
//                             amplifies rounding by up to e^(2 |z0| |h|), to
//                             3e-16 near 6 + 3.5i
//   otherwise                 Laplace continued fraction of 60 levels, which
//                             on |z| >= 3.5 converges below 1e-20 (near the real
//                             axis only beyond |x| = 7.5, where exp(-x^2) is
//                             below 1e-24 of w)
constexpr Ext series_limit_re = 7.5L;
constexpr Ext series_limit_im = 3.5L;
constexpr Ext series_tolerance = 0x1p-66L;
constexpr int series_max_terms = 90;
constexpr int fraction_levels = 60;
constexpr Ext inverse_sqrt_pi = 0.564189583547756286948L;  // 1/sqrt(pi)

CExt lattice_value(int m, int n) {
  const int i = n * werf_ext_lattice_columns + m;
  return {werf_ext_lattice_re[i], werf_ext_lattice_im[i]};
}

// w at z0 + h, z0 = m + i n: a(j) = w^(j)(z0)/j! follow from w' = -2 z w + 2i/sqrt(pi)
// as a(j) = -2 (z0 a(j-1) + a(j-2)) / j, with a(-1) = -i/sqrt(pi).
CExt series_about_lattice(const CExt& zeta) {
  const int m = trunc_to_int(zeta.re + 0.5L);
  const int n = trunc_to_int(zeta.im + 0.5L);
  const CExt z0{static_cast<Ext>(m), static_cast<Ext>(n)};
  const CExt h = zeta - z0;
  CExt before{0, -inverse_sqrt_pi};
  CExt a = lattice_value(m, n);
  CExt w = a, power{1, 0};
  for (int j = 1; j <= series_max_terms; ++j) {
    const CExt next = (z0 * a + before) * (-2.0L / j);
    before = a;
    a = next;
    power = power * h;
    const CExt term = a * power;
    w = w + term;
    if (abs_sum(term) < series_tolerance * abs_sum(w)) break;
  }
  return w;
}

// w(z) = (i/sqrt(pi)) / (z - (1/2) / (z - 1 / (z - (3/2) / (z - ...)))), from the deepest level up.
CExt continued_fraction(const CExt& zeta) {
  CExt tail{0, 0};
  for (int k = fraction_levels; k >= 1; --k) tail = CExt{0.5L * k, 0} / (zeta - tail);
  return CExt{0, inverse_sqrt_pi} / (zeta - tail);
}

}  // namespace

CExt werf_ext(const CExt& z) {
  const CExt zeta{fabsl(z.re), fabsl(z.im)};
  CExt w = zeta.re < series_limit_re && zeta.im < series_limit_im ? series_about_lattice(zeta)
                                                                  : continued_fraction(zeta);
  if (z.im < 0) {
    w = exp(-(zeta * zeta)) * 2.0L - w;  // w(-zeta) = 2 exp(-zeta^2) - w(zeta)
    return z.re > 0 ? conj(w) : w;
  }
  return z.re < 0 ? conj(w) : w;
}

}  // namespace terra
