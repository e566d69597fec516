#include "terra/flatearth/refl_geometry.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <sstream>

#include "flatearth/two_ray_cases.hpp"

#include "support/records.hpp"
#include "terra/console/console.hpp"

namespace terra {
namespace {

constexpr double half_ulp = 0x1p-24;

struct GeometryFixture {
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
  ReflGeom geom;

  Real solve(const PathParams& path) {
    Real sin_psi;
    refl_geometry(sin_psi, path, geom, console);
    console.flush();
    return sin_psi;
  }
};

using testing::path_over_earth;

// The specular point against its independent solution; no arithmetic fault
// on the way and no console line.
TEST(ReflGeometry, MatchesTheSpecularPointOfTheExactGeometry) {
  for (const testing::TwoRayCase& row : testing::two_ray_cases) {
    const std::string name = "h " + std::to_string(row.h_lower_km) + "/" + std::to_string(row.h_upper_km) + " d " +
                             std::to_string(row.d_km);
    GeometryFixture fixture;
    std::feclearexcept(FE_ALL_EXCEPT);
    const Real sin_psi = fixture.solve(row.path());
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) << name;
    EXPECT_EQ(fixture.out.str(), "") << name;

    const double s_bound = row.sin_psi_bound();
    EXPECT_NEAR(sin_psi.value(), row.sin_psi, s_bound) << name;
    // R0: 1 - cos theta from its series and a few roundings.
    EXPECT_NEAR(fixture.geom.r_direct_km.value(), row.r_direct_km,
                (std::pow(row.theta, 4) / 720 + 6 * half_ulp) * row.r_direct_km)
        << name;
    // The legs follow the root, with the error of their own formula.
    EXPECT_NEAR(fixture.geom.r_lower_km.value(), row.r_lower_km,
                std::fabs(row.dr_lower_ds) * s_bound + (100 * half_ulp + 6.25e-7) * row.r_lower_km)
        << name;
    EXPECT_NEAR(fixture.geom.r_upper_km.value(), row.r_upper_km,
                std::fabs(row.dr_upper_ds) * s_bound + (100 * half_ulp + 6.25e-7) * row.r_upper_km)
        << name;
    const double a = row.a_km, h1 = row.h_lower_km, h2 = row.h_upper_km;
    EXPECT_FLOAT_EQ(fixture.geom.horizon_sq_lower.value(), static_cast<float>(2 * a * h1 + h1 * h1)) << name;
    EXPECT_FLOAT_EQ(fixture.geom.horizon_sq_upper.value(), static_cast<float>(2 * a * h2 + h2 * h2)) << name;
    if (row.h_lower_km == 0) {
      EXPECT_EQ(fixture.geom.r_lower_km.value(), 0.0f) << name;
      EXPECT_EQ(fixture.geom.r_upper_km.value(), fixture.geom.r_direct_km.value()) << name;
    }
    if (row.h_lower_km == row.h_upper_km) {
      EXPECT_EQ(fixture.geom.r_lower_km.value(), fixture.geom.r_upper_km.value()) << name;
    }
  }
}

TEST(ReflGeometry, NoLineOfSight) {
  const Real a = 6367.39f, h2 = 0.5f;
  // The higher antenna's horizon distance as the routine forms it; a path of
  // exactly that length from an antenna on the ground grazes the horizon.
  const Real horizon_km = sqrt(Real(2.0f * a * h2 + h2 * h2));
  struct Row {
    const char* name;
    float h_lower_km, h_upper_km, d_km;
  } rows[] = {
      {"both antennas on the ground", 0.0f, 0.0f, 10.0f},
      {"both on the ground, short path", 0.0f, 0.0f, 1.0f},
      {"beyond the horizons", 0.01f, 0.02f, 30.0f},
      {"L1 + L2 exactly d", 0.0f, h2.value(), horizon_km.value()},
  };
  for (const Row& row : rows) {
    GeometryFixture fixture;
    const Real sin_psi = fixture.solve(path_over_earth(row.h_lower_km, row.h_upper_km, row.d_km));
    EXPECT_EQ(sin_psi.value(), 0.0f) << row.name;
    EXPECT_EQ(fixture.geom.r_direct_km.value(), row.d_km) << row.name;
    EXPECT_EQ(fixture.geom.r_lower_km.value(), 0.5f * row.d_km) << row.name;
    EXPECT_EQ(fixture.geom.r_upper_km.value(), 0.5f * row.d_km) << row.name;
  }
  // Just inside the horizon the reflection point is the lower antenna's foot.
  GeometryFixture inside;
  inside.solve(path_over_earth(0.0f, h2.value(), std::nextafter(horizon_km.value(), 0.0f)));
  EXPECT_EQ(inside.geom.r_lower_km.value(), 0.0f);
  EXPECT_EQ(inside.geom.r_upper_km.value(), inside.geom.r_direct_km.value());
}

// Heights within a factor 1 + 1e-6 reflect at the midpoint: the legs are
// equal and the angle is that of equal heights.
TEST(ReflGeometry, NearlyEqualHeightsReflectAtTheMidpoint) {
  GeometryFixture equal, near_equal;
  const Real s_equal = equal.solve(path_over_earth(0.1f, 0.1f, 20.0f));
  const float h2 = 0.1f * (1 + 1e-7f);
  ASSERT_GT(h2, 0.1f);
  const Real s_near = near_equal.solve(path_over_earth(0.1f, h2, 20.0f));
  EXPECT_EQ(near_equal.geom.r_lower_km.value(), near_equal.geom.r_upper_km.value());
  EXPECT_EQ(s_near.value(), s_equal.value());
  EXPECT_EQ(near_equal.out.str(), "");
}

}  // namespace
}  // namespace terra
