#include "terra/flatearth/method_1.hpp"

#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <sstream>

#include "flatearth/two_ray_cases.hpp"
#include "support/reference_cases.hpp"
#include "terra/case/run.hpp"
#include "terra/console/console.hpp"

#include "support/records.hpp"

namespace terra {
namespace {

constexpr double half_ulp = 0x1p-24;

struct MethodFixture {
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
  ReflGeom geom;

  Complex run(const PathParams& path) {
    Complex w{7.0f, 7.0f};  // overwritten, never read
    calc_method_1(w, path, geom, console);
    console.flush();
    return w;
  }
};

// W against the independent two-ray value of the exact geometry. An error
// in sin psi (bounded as for the geometry) moves W by |dW/ds| times it; the
// stored legs and path difference add a relative error of about 110 half-ulps
// to k dR, and D, Rc and the final products some 40 half-ulps of the
// reflected ray, whose amplitude is at most d/(2 R0).
TEST(Method1, MatchesTheTwoRayFieldOfTheExactGeometry) {
  for (const testing::TwoRayCase& row : testing::two_ray_cases) {
    const std::string name = "h " + std::to_string(row.h_lower_km) + "/" + std::to_string(row.h_upper_km) + " d " +
                             std::to_string(row.d_km) + " ipol " + std::to_string(row.ipol);
    MethodFixture fixture;
    std::feclearexcept(FE_ALL_EXCEPT);
    const Complex w = fixture.run(row.path());
    EXPECT_FALSE(std::fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW)) << name;
    const double scale = row.d_km / (2 * row.r_direct_km);
    const double bound = row.dw_ds * row.sin_psi_bound() + (110 * row.phase_diff + 40) * half_ulp * scale;
    EXPECT_NEAR(w.re, row.w.re, bound) << name;
    EXPECT_NEAR(w.im, row.w.im, bound) << name;
  }
}

PathParams path_of(float h_lower_km, float h_upper_km, float d_km, int32_t ipol) {
  PathParams path = testing::path_over_earth(h_lower_km, h_upper_km, d_km);
  path.k_wave = 10.0f * 20.95844f;
  path.eps_c = Complex{10.0f, -18.0f};
  path.ipol = ipol;
  return path;
}

// Without a line of sight the reflected ray vanishes (D = 0) and the direct
// ray over d/(2 R0) with R0 = d leaves exactly one half.
TEST(Method1, HalfWithoutLineOfSight) {
  struct Row {
    const char* name;
    float h_lower_km, h_upper_km, d_km;
    int32_t ipol;
  } rows[] = {
      {"both on the ground", 0.0f, 0.0f, 10.0f, 1},
      {"both on the ground, horizontal", 0.0f, 0.0f, 70.0f, 2},
      {"beyond the horizons", 0.01f, 0.02f, 30.0f, 1},
  };
  for (const Row& row : rows) {
    MethodFixture fixture;
    const Complex w = fixture.run(path_of(row.h_lower_km, row.h_upper_km, row.d_km, row.ipol));
    EXPECT_EQ(w.re, 0.5f) << row.name;
    EXPECT_EQ(w.im, 0.0f) << row.name;
  }
}

// With the lower antenna on the ground r1 = 0 and r2 = R0, so the path
// difference vanishes and W = d/(2 R0) (1 + D Rc) with D = min(1, sqrt(r2 C /
// ((a + h2) sin theta))): both rays in phase, W real up to Rc's phase.
TEST(Method1, GroundAntennaHasNoPathDifference) {
  MethodFixture fixture;
  const PathParams path = path_of(0.0f, 0.5f, 30.0f, 1);
  const Complex w = fixture.run(path);
  const double r2 = fixture.geom.r_upper_km.value(), r0 = fixture.geom.r_direct_km.value();
  ASSERT_EQ(fixture.geom.r_lower_km.value(), 0.0f);
  // The reflected ray alone, from W: (2 R0/d) W - 1 = D Rc.
  const double d_km = path.d_km.value();
  const double refl_re = 2 * r0 / d_km * w.re - 1, refl_im = 2 * r0 / d_km * w.im;
  const double refl_abs = std::hypot(refl_re, refl_im);
  // The row of the exact table with these inputs gives Rc's phase and the product D |Rc|.
  const testing::TwoRayCase& exact = testing::two_ray_cases[10];
  ASSERT_EQ(exact.h_lower_km, 0.0f);
  const double exact_re = 2 * exact.r_direct_km / exact.d_km * exact.w.re - 1;
  const double exact_im = 2 * exact.r_direct_km / exact.d_km * exact.w.im;
  EXPECT_NEAR(refl_abs, std::hypot(exact_re, exact_im), 1e-5);
  EXPECT_NEAR(std::atan2(refl_im, refl_re), std::atan2(exact_im, exact_re), 1e-5);
  EXPECT_EQ(r2, r0);
}

// Equal heights: the legs are equal and the path difference is 4 r1^2 S^2 /
// (2 r1 + R0); the table's equal-height row checks the value, this its form.
TEST(Method1, EqualHeightsUseEqualLegs) {
  MethodFixture fixture;
  fixture.run(path_of(0.1f, 0.1f, 20.0f, 1));
  EXPECT_EQ(fixture.geom.r_lower_km.value(), fixture.geom.r_upper_km.value());
  EXPECT_EQ(fixture.out.str(), "");
}

// The reference rows that the program serves with ray optics, against the
// exact W of the sphere. Only |W| is printed, and the ray method refers the
// direct ray's phase to itself (it leaves out e^(-ik(R0 - d))), so |W| is
// compared. The exact W is the small-angle (height-gain) theory of the sphere,
// the ray method exact geometry without surface wave: they describe the same
// field where the rays are flat, to an amplitude of order sigma^2 of the
// direct ray (about 1), sigma = (h1 + h2)/d the rays' slope, and a phase
// between the rays of order k dR sigma^2 with dR ~ 2 h1 h2/d (the reflected
// ray's amplitude is at most about one half); and ray optics without the
// surface wave is good to a few per cent of the direct ray near the edges of
// its region (grazing rays towards the horizon). The bound is on |W| itself,
// not relative to it, since the two rays may nearly cancel. Steep rows
// (sigma > 0.25) lie outside that common ground and are only checked for
// their method.
TEST(Method1, ReferenceRowsServedByRayOptics) {
  int compared = 0, served = 0;
  for (const testing::ReferenceCase& reference : testing::load_reference_cases()) {
    const testing::DistanceResult result = testing::compute_reference_case(reference);
    if (result.method_code != 1) continue;
    ++served;
    const double h1 = std::stod(reference.h_lower_m) / 1000, h2 = std::stod(reference.h_upper_m) / 1000;
    const double d = std::stod(reference.d_km), k = std::stod(reference.freq_mhz) * 20.95844;
    const double sigma = (h1 + h2) / d;
    if (sigma > 0.25) continue;
    ++compared;
    const double w_abs = std::hypot(result.w.re, result.w.im);
    const double ref_abs = std::hypot(reference.w_re, reference.w_im);
    const double phase_error = std::min(2.0, k * 2 * h1 * h2 / d * sigma * sigma);
    const double bound = 2 * sigma * sigma + 0.5 * phase_error + 0.03;
    EXPECT_NEAR(w_abs, ref_abs, bound) << reference.name();
  }
  EXPECT_GT(served, 0);
  EXPECT_GT(compared, 0);
}

}  // namespace
}  // namespace terra

namespace terra {
namespace {

// Heights 1000 m and 1000.01 m bracket the reflection point between two
// nearly equal grazing angles whose residuals have the same sign in single
// precision: every distance shows the root finder's line just above its row.
TEST(Method1, RootFinderLinePrecedesTheRowOfItsDistance) {
  std::istringstream in("NEAR EQUAL\n30\n1\n1\n1\n5\n70\n1000\n1000.01\n15,5,25\n3\n");
  std::ostringstream out;
  ASSERT_EQ(run_program(in, out, false), 0);
  const std::string text = out.str();
  const std::string header = "DIS,KM     E, DBU     TX LOSS, DB    FS TX LOSS\r\n";
  const std::size_t table = text.find(header);
  ASSERT_NE(table, std::string::npos) << text;
  std::istringstream lines(text.substr(table + header.size()));
  for (const char* distance : {"15.00", "20.00", "25.00"}) {
    std::string message, row;
    std::getline(lines, message);
    std::getline(lines, row);
    EXPECT_EQ(message, "ROOT NOT BRACKETED IN ZBRENS\r") << distance;
    EXPECT_EQ(row.find(distance), 13u) << row;
  }
}

}  // namespace
}  // namespace terra
