#include "terra/flatearth/werf.hpp"

#include "terra/console/format.hpp"
#include "terra/flatearth/werf_grid.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

// Regions of the first quadrant (zeta = |x| + i|y|):
//   |x| < 4.5 and |y| < 3.5   degree-8 Taylor series about the nearest grid
//                             point; the truncation error is largest at
//                             the cell corners next to the origin (3e-4 at
//                             0.45 + 0.47i, near 6e-4 towards 0.5 + 0.5i)
//   otherwise                 three-term Gauss-Hermite rational form, about
//                             1e-7 near the region boundary and better outside

// exp(-zeta^2) leaves the single-precision range once Re zeta^2 falls below this.
constexpr float cexp_limit = -87.0f;

constexpr int series_degree = 8;

// w at zeta = z0 + h by its Taylor series about the grid point z0 = m + i n.
// The coefficients a(j) = w^(j)(z0)/j! follow from w' = -2 z w + 2i/sqrt(pi):
// a(j) = -2 (z0 a(j-1) + a(j-2)) / j, with a(-1) = -i/sqrt(pi).
Complex series_about_grid(const Complex& zeta) {
  const int32_t m = trunc_to_int(zeta.re + 0.5L);
  const int32_t n = trunc_to_int(zeta.im + 0.5L);
  const Complex z0{static_cast<Real>(m), static_cast<Real>(n)};
  const Complex h = CExt(zeta) - CExt(z0);

  Complex a[series_degree + 2];  // a[j + 1] holds a(j), j = -1..8
  a[0] = Complex{0.0f, -0.5641896f};  // -i/sqrt(pi), held to 7 digits
  a[1] = werf_grid_at(m, n);
  Real c = 0.0f;
  for (int j = 1; j <= series_degree; ++j) {
    c = c - 0.5f;  // -j/2
    a[j + 1] = (CExt(z0) * CExt(a[j]) + CExt(a[j - 1])) / static_cast<Ext>(c);
  }

  Complex w = a[series_degree + 1];
  for (int j = series_degree - 1; j >= 0; --j) w = CExt(w) * CExt(h) + CExt(a[j + 1]);
  return w;
}

// Gauss-Hermite pairs (r_k, c_k), k = 1..3: w(zeta) ~ i zeta sum c_k / (zeta^2 - r_k),
// the six-point quadrature of the integral representation with the nodes paired.
struct HermitePair {
  float r;
  float c;
};
constexpr HermitePair hermite[3] = {
    {5.525344f, 0.002883894f},
    {1.7844927f, 0.09999216f},
    {0.19016351f, 0.46131352f},
};

Complex rational_gauss_hermite(const Complex& zeta, const Complex& zeta2) {
  CExt t[3];
  for (int k = 0; k < 3; ++k) {
    t[k] = CExt{0, hermite[k].c} / CExt{zeta2.re - static_cast<Ext>(hermite[k].r), zeta2.im};
  }
  return CExt(zeta) * ((t[2] + t[1]) + t[0]);
}

const console::Format cexp_overflow{console::slash(), console::lit(" Z2 TOO LARGE FOR CEXP IN FUNCTION WERF")};

}  // namespace

Complex werf(const Complex& z, console::DiagnosticSink& diagnostics) {
  const Real x = z.re;
  const Real y = z.im;
  const Complex zeta{abs(x), abs(y)};

  Complex w;
  Complex zeta2;
  bool have_zeta2 = false;
  if (zeta.re < werf_series_limit_re && zeta.im < werf_series_limit_im) {
    w = series_about_grid(zeta);
  } else {
    zeta2 = CExt(zeta) * CExt(zeta);
    have_zeta2 = true;
    w = rational_gauss_hermite(zeta, zeta2);
  }

  if (y < 0) {
    // w(-zeta) = 2 exp(-zeta^2) - w(zeta); then w(conj zeta) for x > 0.
    if (!have_zeta2) zeta2 = CExt(zeta) * CExt(zeta);
    if (zeta2.re < cexp_limit) {
      diagnostics.write(cexp_overflow);
      diagnostics.stop();
    }
    w = 2.0f * exp(-CExt(zeta2)) - CExt(w);
    if (x > 0) w = conj(CExt(w));
  } else if (x < 0) {
    // w(-conj zeta) = conj w(zeta).
    w = conj(CExt(w));
  }
  return w;
}

}  // namespace terra
