#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "support/reference_cases.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/console/console.hpp"
#include "terra/flatearth/method_2_3.hpp"

namespace terra::testing {
namespace {

constexpr double db_per_neper_ratio = 8.686;  // 20 / ln 10: dB of a small relative change

double db(const Complex& w) { return 20 * std::log10(std::hypot(w.re, w.im)); }

// The size in dB of the first curvature corrections T1 + T2 of the ground
// path: what code 3 adds to code 2 with both antennas on the ground.
double curvature_correction_db(const terra::Run& run) {
  std::istringstream in;
  std::ostringstream out;
  console::Console console(in, out, false);
  NormParams norm = run.norm;
  norm.y_lower = norm.y_upper = 0;
  PathParams ground = run.path;
  ground.h_lower_km = ground.h_upper_km = 0;
  Complex plane, curved;
  Method2State state;
  norm.method_code = Method::flat_earth;
  calc_method_2_3(plane, norm, ground, state, console);
  norm.method_code = Method::flat_earth_curved;
  calc_method_2_3(curved, norm, ground, state, console);
  return std::abs(db(curved) - db(plane));
}

// The reference W is the attenuation function of the sphere (its high-precision
// residue series and contour integral), so the flat-earth methods match it only
// as far as their approximations go. Tolerance on 20 log10 |W| per row:
//  - curvature: code 2 leaves out the corrections T1 + T2 that code 3 adds,
//    and the sphere differs from the plane by about that much (we allow 1.25
//    times it); for |q| < 0.3 those terms in powers of 1/q^3 do not apply and
//    the first departure of the sphere is of relative order X^(3/2). Code 3
//    keeps two terms of the series; the remainder is a small part of what they
//    correct (we allow a tenth);
//  - geometry of raised antennas: the two-ray plane formula keeps the true ray
//    lengths and cosines, the reference its small-angle form; they differ in
//    relative order (H/d)^2 for each ray, and in the difference of the two ray
//    amplitudes C1 - C2 = 2 h1 h2 / d^2, which counts relative to |W| where
//    direct and reflected rays cancel;
//  - 0.005 dB for single precision and the series error of the error function.
// Paths steeper than 7 degrees (H/d > 0.12) are left out: there the two models
// are different approximations altogether (tens of dB apart for antennas
// kilometres above a path of a few km), and the comparison tests neither.
constexpr double steepest_elevation = 0.12;

TEST(FlatEarthReferenceRows, AgreeWithTheSphereWithinTheMethodsApproximation) {
  int compared = 0;
  for (const ReferenceCase& r : load_reference_cases()) {
    const DistanceResult result = compute_reference_case(r);
    if (result.method_code != 2 && result.method_code != 3) continue;

    const double d = std::stod(r.d_km);
    const double h1 = std::stod(r.h_lower_m) / 1000, h2 = std::stod(r.h_upper_m) / 1000;
    if ((h1 + h2) / d > steepest_elevation) continue;

    const auto run = testing::reference_run(r);
    const double correction = curvature_correction_db(*run);
    double curvature;
    if (result.method_code == 3) {
      curvature = 0.1 * correction;
    } else if (run->norm.q_abs >= 0.3f) {
      curvature = 1.25 * correction;
    } else {
      curvature = db_per_neper_ratio * std::pow(double(run->norm.x_dist), 1.5);
    }
    const double elevation = (h1 + h2) / d;
    const double geometry = db_per_neper_ratio * (2 * elevation * elevation +
                                                  2 * h1 * h2 / (d * d) / std::hypot(r.w_re, r.w_im));
    const double tolerance = curvature + geometry + 0.005;
    EXPECT_NEAR(db(result.w), r.db_atten, tolerance) << r.name() << " method " << result.method_code;
    ++compared;
  }
  // Of the 158 rows, 51 are on flat-earth paths within 7 degrees of elevation.
  EXPECT_EQ(compared, 51);
}

}  // namespace
}  // namespace terra::testing
