#include "terra/flatearth/werf_ext.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace terra {
namespace {

// w(z) = exp(-z^2) erfc(-iz) from mpmath at 40 digits, at the double value of
// each argument, quoted to 21 digits. Bounds (relative): 4e-16 on the series
// lattice (the coefficient recurrence amplifies rounding by up to
// e^(2 |z0| |h|), worst near 6 + 3.5i), 1e-18 in the continued-fraction region,
// and below the real axis the same plus the rounding of 2 exp(-z^2).
struct Reference {
  double x, y;
  Ext w_re, w_im;
  double bound;
  const char* region;
};

constexpr double lattice = 4e-16, fraction = 1e-18;

TEST(WerfExt, MatchesMultiplePrecisionValuesInEveryRegionAndQuadrant) {
  const Reference rows[] = {
      {0.45, 0.47, 0.559680408883558215609L, 0.220277659216361831992L, lattice, "cell corner next to the origin"},
      {0.5, 0.5, 0.533156707912174913768L, 0.230488231384458408708L, lattice, "half step: next lattice point"},
      {4.4, 0.2, 0.00633602661023049850371L, 0.131518365303211012662L, lattice, "lattice about 4"},
      {5.56, 3.43, 0.0463624431948321615413L, 0.0733776310554792295848L, lattice, "largest amplification"},
      {7.49, 0.01, 0.000103385138525184064336L, 0.0760157258919340010565L, lattice, "last lattice column"},
      {7.5, 0.01, 0.000103101779610401407651L, 0.0759124829237904683258L, fraction, "fraction at |x| = 7.5"},
      {0, 3.49, 0.155707960180162950595L, 0, lattice, "imaginary axis below 3.5"},
      {0, 3.5, 0.155293655608894297403L, 0, fraction, "fraction at |y| = 3.5"},
      {3, 3.5, 0.0942537356024063520413L, 0.0771462738435524743719L, fraction, "fraction above the lattice"},
      {-2, 1.5, 0.150415438871039747617L, -0.170371142762476985627L, lattice, "second quadrant"},
      {-5.56, 3.43, 0.0463624431948321615413L, -0.0733776310554792295848L, lattice, "second quadrant, far"},
      {20, 0.5, 0.00070745221988472956216L, 0.0282271209037877385294L, fraction, "far out"},
      {60, 0.1, 0.0000156784237938987991405L, 0.00940444012314019729304L, fraction, "near the real axis, far"},
      {1, -2, -26.4760587781992068575L, -30.3085711167433072584L, lattice, "fourth quadrant: reflection"},
      {-1, -2, -26.4760587781992068575L, 30.3085711167433072584L, lattice, "third quadrant: reflection"},
      {-6, -0.5, -0.0081248855864619462814L, -0.0946879148601260727836L, lattice, "third quadrant, far"},
      {6, -0.5, -0.0081248855864619462814L, 0.0946879148601260727836L, lattice, "fourth quadrant, far"},
      {0.3, -0.05, 0.962721226171064496147L, 0.347900538065892569683L, lattice, "just below the real axis"},
  };
  for (const Reference& r : rows) {
    const CExt w = werf_ext(CExt{r.x, r.y});
    const Ext error = std::hypot(w.re - r.w_re, w.im - r.w_im) / std::hypot(r.w_re, r.w_im);
    EXPECT_LT(error, r.bound) << r.x << " + " << r.y << "i: " << r.region;
  }
}

// The two regions meet without a step, on both of their borders.
TEST(WerfExt, ContinuousAcrossTheRegionLimits) {
  const CExt sides[][2] = {
      {{7.5L - 1e-15L, 0.3L}, {7.5L, 0.3L}},
      {{7.5L - 1e-15L, 3.0L}, {7.5L, 3.0L}},
      {{2.0L, 3.5L - 1e-15L}, {2.0L, 3.5L}},
      {{6.5L, 3.5L - 1e-15L}, {6.5L, 3.5L}},
  };
  for (const auto& pair : sides) {
    const CExt a = werf_ext(pair[0]), b = werf_ext(pair[1]);
    EXPECT_LT(abs(a - b) / abs(b), 5e-16L) << pair[1].re << " + " << pair[1].im << "i";
  }
}

}  // namespace
}  // namespace terra
