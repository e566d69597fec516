#include "terra/regime/surface_impedance.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace terra {
namespace {

// Expected values: sqrt(eps_c - c^2) (/ eps_c for vertical) in double
// precision with Python's cmath. The routine rounds sqrt to single precision
// before the quotient, so a few units of the seventh digit separate the two.
TEST(SurfaceImpedance, MatchesIndependentValues) {
  struct Row {
    const char* name;
    Complex eps_c;
    Polarisation polarisation;
    float c;
    double re, im;
  } rows[] = {
      {"10 MHz medium ground, vertical, grazing", {10.0f, -18.0f}, Polarisation::vertical, 1.0f, 0.1901244431234031, 0.10637858429489865},
      {"10 MHz medium ground, horizontal, grazing", {10.0f, -18.0f}, Polarisation::horizontal, 1.0f, 3.816058948542207, -2.3584541332722697},
      {"permittivity below 1, vertical", {0.5f, -0.018f}, Polarisation::vertical, 1.0f, 0.07627280565715529, -1.4116967512430698},
      {"permittivity below 1, horizontal", {0.5f, -0.018f}, Polarisation::horizontal, 1.0f, 0.012725861306202384, -0.7072212861233637},
      {"normal incidence, vertical", {10.0f, -18.0f}, Polarisation::vertical, 0.0f, 0.1899331445249098, 0.1117572983242836},
      {"normal incidence, horizontal", {10.0f, -18.0f}, Polarisation::horizontal, 0.0f, 3.9109628150862035, -2.3012236182055408},
  };
  for (const Row& row : rows) {
    const Complex delta = surface_impedance(row.eps_c, row.polarisation, row.c);
    const double scale = std::hypot(row.re, row.im);
    EXPECT_NEAR(delta.re, row.re, 4e-7 * scale) << row.name;
    EXPECT_NEAR(delta.im, row.im, 4e-7 * scale) << row.name;
  }
}

TEST(SurfaceImpedance, PrincipalRootHasPositiveRealPart) {
  // eps_r 0.5 puts eps_c - 1 just below the negative real axis.
  const Complex delta = surface_impedance({0.5f, -1e-4f}, Polarisation::horizontal, 1.0f);
  EXPECT_GT(delta.re, 0.0f);
  EXPECT_NEAR(delta.im, -std::sqrt(0.5), 1e-6);
}

}  // namespace
}  // namespace terra
