#include "terra/diffraction/method_6.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "support/method_6_bound.hpp"
#include "support/method_6_case_run.hpp"
#include "support/reference_cases.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/console/console.hpp"
#include "terra/flatearth/method_1.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

using testing::CaseRun;
using testing::method_6_bound;

double rel_diff(const Complex& a, const CExt& b) { return static_cast<double>(abs(CExt(a) - b) / abs(b)); }

bool same_state(const Method6State& a, const Method6State& b) {
  for (int j = 0; j < 2; ++j) {
    if (a.ray_len[j].value() != b.ray_len[j].value() || a.ray_half[j].value() != b.ray_half[j].value()) {
      return false;
    }
    if (a.ray_t[j] != b.ray_t[j] || a.ray_f[j] != b.ray_f[j] || a.ray_n[j] != b.ray_n[j]) return false;
  }
  return a.ray_origin.value() == b.ray_origin.value();
}

// 0.8 MHz, vertical, sea water, antennas at 4095 m and 4752 m: at 153 km
// (X = 0.905) the second ray's length is -8/X, at 200 km (X = 1.18) its
// height term, so a rebuild at 200 km gives other nodes than one at 153 km.
// Independent values at 200 km (the program's sums at 30 digits with mpmath,
// as for the reference rows below): rays from 153 km -0.3607217827 -
// 0.04063598636i, rays from 200 km -0.360482812 - 0.0408997952i (C = 3.2,
// K = 10.5 for both); they differ by 1e-3, thirty times the bound.
TEST(Method6, RebuildsOnlyWhenFlaggedAndKeepsTheFirstRayLengths) {
  CaseRun c("0.8\n1\n1\n1\n4\n80\n4095\n4752\n153,1,153\n");
  terra::Run& run = c.run();
  ASSERT_EQ(run.control.flag_m6, 1);
  c.at_distance(153.0f);
  const Real x_153 = run.norm.x_dist;
  c.method_6();
  EXPECT_EQ(run.control.flag_m6, 2);
  EXPECT_EQ(run.method_6.ray_len[1].value(), Real(-8.0f / x_153).value());
  const Method6State first = run.method_6;

  // A later distance reuses everything, even with other heights in the records.
  c.at_distance(200.0f);
  const Real y_upper = run.norm.y_upper;
  run.norm.y_upper = 2.0f * y_upper;
  const Complex reused = c.method_6();
  EXPECT_EQ(run.control.flag_m6, 2);
  EXPECT_TRUE(same_state(run.method_6, first));
  EXPECT_EQ(run.norm.method_code, Method{}) << "method code left as the selection set it";
  EXPECT_LE(rel_diff(reused, {-0.3607217827L, -0.04063598636L}), method_6_bound(3.2, 10.5));

  // Flag 1 (a new dialog pass) rebuilds with the lengths of this distance.
  run.norm.y_upper = y_upper;
  run.control.flag_m6 = 1;
  const Complex rebuilt = c.method_6();
  EXPECT_EQ(run.control.flag_m6, 2);
  EXPECT_NE(run.method_6.ray_len[1].value(), first.ray_len[1].value());
  EXPECT_EQ(run.method_6.ray_len[0].value(), first.ray_len[0].value()) << "ray 1 set by the heights at both";
  EXPECT_LE(rel_diff(rebuilt, {-0.360482812L, -0.0408997952L}), method_6_bound(3.2, 10.5));
}

// With the lower antenna on the ground the integrand is the higher antenna's
// height gain alone, h(t) = w1(t - y_upper) / (w1'(t) - q w1(t)): values from
// mpmath at 30 digits at the nodes the program holds (0.5 MHz, vertical, dry
// ground 0.001 S/m and 4, heights 0 and 20 000 m, rebuilt at 300 km).
TEST(Method6, LowerAntennaOnTheGroundLeavesTheHigherGainAlone) {
  CaseRun c("0.5\n1\n1\n1\n0.001\n4\n0\n20000\n300,1,300\n");
  c.at_distance(300.0f);
  c.method_6();
  const Method6State& s = c.run().method_6;
  struct Row {
    int ray;
    int node;
    Complex t;       // the node as held, checked first
    double h_re, h_im;
  };
  // mpmath with the case's q = 3.50747633 - 4.02897406i and y_upper = 6.51036882 as held.
  const Row rows[] = {
      {0, 0, {1.29492676f, -0.00315538212f}, -0.01031698989, 0.048313072},
      {0, 23, {3.77609992f, -2.48432851f}, 0.3043123761, -0.1010730944},
      {0, 47, {6.42354298f, -5.13177156f}, -0.02269617156, 0.005462470961},
      {1, 0, {1.28638566f, -0.00538572716f}, -0.009589373842, 0.04903730168},
      {1, 30, {-4.88143778f, -6.17320919f}, -87.26800163, -20.02826164},
      {1, 47, {-7.46733332f, -8.75910473f}, 367.5670695, 91.16194345},
  };
  ASSERT_EQ(c.run().norm.y_lower.value(), 0.0f);
  for (const Row& r : rows) {
    const std::string name = "ray " + std::to_string(r.ray + 1) + " node " + std::to_string(r.node + 1);
    ASSERT_EQ(s.ray_t[r.ray][r.node], r.t) << name;
    const Complex f = s.ray_f[r.ray][r.node];
    const CExt h = CExt(f) * exp_int(s.ray_n[r.ray][r.node]);
    EXPECT_LE(rel_diff(Complex(h), {r.h_re, r.h_im}), 5e-6) << name;
  }
}

// A product that underflows to zero at any node, also after earlier nodes
// were summed, hands the distance to ray optics and records method code 1;
// the kept state stays current.
TEST(Method6, ZeroProductAnywhereGivesTheRayOpticsResult) {
  CaseRun c("10\n1\n1\n1\n0.01\n10\n1000\n10000\n350,1,350\n");
  c.at_distance(350.0f);
  c.method_6();
  const Method6State built = c.run().method_6;
  const Complex ray_optics = c.method_1();
  struct Row {
    int ray, node;
  };
  const Row rows[] = {{0, 0}, {0, 5}, {1, 0}, {1, 7}};
  for (const Row& r : rows) {
    const std::string name = "ray " + std::to_string(r.ray + 1) + " node " + std::to_string(r.node + 1);
    terra::Run& run = c.run();
    run.method_6 = built;
    run.method_6.ray_n[r.ray][r.node] -= 1000;  // e^-1000 times the mantissa: zero in single precision
    run.norm.method_code = Method::contour_integral;
    const Complex w = c.method_6();
    EXPECT_EQ(run.norm.method_code, Method::ray_optics) << name;
    EXPECT_EQ(w, ray_optics) << name;
    EXPECT_EQ(run.control.flag_m6, 2) << name;
  }
}

}  // namespace

namespace testing {
namespace {

// The reference rows that the program serves with method 6. The reference W
// is the exact attenuation function; method 6 approximates it by truncated
// 48-point sums and by its forms of the lower-antenna factor: "scheme" is
// those sums evaluated with mpmath at 30 digits from the exact case
// quantities (exact first root, the same ray lengths, nodes, forms and stop
// rule), C and K as in method_6_bound. The program must reproduce the scheme
// within that bound, and so the reference within the scheme's own error plus
// the bound.
struct SchemeRow {
  const char* freq_mhz;
  const char* sigma_sm;
  const char* h_lower_m;
  const char* h_upper_m;
  const char* d_km;
  double scheme_re, scheme_im;
  double cancellation, condition;
};
const SchemeRow scheme_rows[] = {
    {"0.5", "0.001", "0", "20000", "300", 0.212700842172, 0.0616086943829, 1.3, 23.1},
    {"3", "5", "1000", "10000", "300", 0.761684806378, -0.411343145872, 1.4, 34.5},
    {"30", "0.001", "0", "1000", "100", 0.00285276636787, -0.000809506309438, 1.1, 14.1},
    {"0.8", "4", "4095.0", "4752.0", "153.0", 0.125493469886, -0.143161082017, 7.6, 27.3},
    {"2.47", "0.001", "2859.0", "7186.0", "324.0", -0.488269626978, 0.699222093338, 1.4, 18.5},
    {"21.2", "0.01", "2994.0", "3560.0", "289.0", -0.0498396292101, 0.652548314529, 10.0, 101.2},
    {"1.58", "0.001", "75.0", "17376.0", "454.0", 0.0358499666661, 0.0215406128219, 1.2, 43.2},
    {"21.1", "5", "601.0", "605.0", "148.0", -0.28839182177, -0.0719362719696, 2.4, 9.5},
    {"0.729", "0.03", "0.0", "13296.0", "215.0", -0.538666518577, 0.299555088422, 1.7, 19.5},
    {"12.7", "0.1", "8.0", "4129.0", "166.0", 0.084652909328, 0.117378989201, 1.6, 44.8},
    {"10.3", "0.001", "387.0", "11850.0", "463.0", 0.0414850469316, -0.261772533025, 1.5, 142.7},
    {"28.7", "0.03", "432.0", "434.0", "105.0", -0.286213497061, -0.130540732995, 2.3, 9.0},
    {"28.2", "0.03", "0.0", "1917.0", "119.0", -0.0291833941962, 0.0527532018511, 1.3, 31.2},
    {"4.26", "4", "74.0", "7118.0", "253.0", 0.0286406674985, -0.660491937906, 1.3, 31.7},
    {"2.14", "4", "1.0", "4937.0", "129.0", 0.865595338146, -0.179360250768, 1.6, 13.1},
};

const SchemeRow* scheme_of(const ReferenceCase& r) {
  for (const SchemeRow& s : scheme_rows) {
    if (r.freq_mhz == s.freq_mhz && r.sigma_sm == s.sigma_sm && r.h_lower_m == s.h_lower_m &&
        r.h_upper_m == s.h_upper_m && r.d_km == s.d_km) {
      return &s;
    }
  }
  return nullptr;
}

TEST(Method6ReferenceRows, AgreeWithinTheQuadratureAndTruncationErrors) {
  int compared = 0;
  for (const ReferenceCase& r : load_reference_cases()) {
    const SchemeRow* s = scheme_of(r);
    const DistanceResult result = compute_reference_case(r);
    if (result.method_code != 6) {
      EXPECT_EQ(s, nullptr) << r.name() << " is served by method " << result.method_code;
      continue;
    }
    ASSERT_NE(s, nullptr) << r.name() << " is served by method 6";
    const CExt scheme{s->scheme_re, s->scheme_im}, exact{r.w_re, r.w_im};
    const double bound = method_6_bound(s->cancellation, s->condition);
    EXPECT_LE(rel_diff(result.w, scheme), bound) << r.name();
    const double scheme_error = static_cast<double>(abs(scheme - exact) / abs(exact));
    EXPECT_LE(rel_diff(result.w, exact), scheme_error + bound) << r.name();
    ++compared;
  }
  EXPECT_EQ(compared, static_cast<int>(std::size(scheme_rows)));
}

}  // namespace
}  // namespace testing
}  // namespace terra
