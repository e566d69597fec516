// The extended-precision path of the contour integral: what it keeps across a
// pass, and the row without a value where even it cannot carry the integral.
#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/fault_flags.hpp"
#include "support/method_6_case_run.hpp"
#include "support/records.hpp"
#include "terra/diffraction/method_6.hpp"

namespace terra {
namespace {

using testing::CaseRun;

double db_of(const Complex& w) { return 20 * std::log10(std::hypot(w.re, w.im)); }

// 30 MHz, horizontal, sea, antennas at 20 km: the whole method-6 interval
// cancels beyond single precision and the method's own rays end before the
// integrand has decayed. Exact 20 log10 |W| from tests/data/exact_w_bands.csv.
TEST(Method6Extended, KeepsItsPanelsForThePassAndRebuildsThemWithIt) {
  CaseRun c("30\n1\n2\n1\n5\n80\n20000\n20000\n893.5,1,893.5\n");
  terra::Run& run = c.run();
  c.at_distance(893.5f);
  EXPECT_NEAR(db_of(c.method_6()), -6.22923328815, 0.2);
  ASSERT_TRUE(run.method_6.extended_path);
  EXPECT_FALSE(run.method_6.no_value);
  const std::size_t panels = run.method_6.ext.rays[1].size();
  EXPECT_GT(panels, 1u) << "ray 2 carried beyond its own length";
  const CExt first_node = run.method_6.ext.rays[1][0].t[0];

  c.at_distance(898.0f);
  EXPECT_NEAR(db_of(c.method_6()), -8.4381079351, 0.2);
  EXPECT_TRUE(run.method_6.extended_path);
  EXPECT_GE(run.method_6.ext.rays[1].size(), panels);
  EXPECT_EQ(run.method_6.ext.rays[1][0].t[0].re, first_node.re);

  // A new pass (here with a lower upper antenna, so that the ray lengths
  // change) rebuilds the rays at its first distance, and the panels with them.
  run.norm.y_upper = 0.9f * run.norm.y_upper;
  run.control.flag_m6 = 1;
  c.method_6();
  ASSERT_TRUE(run.method_6.extended_path);
  EXPECT_NE(run.method_6.ext.rays[1][0].t[0].re, first_node.re);
}

// Far beyond the stated range (normalised heights of 500, q = 0.3 - 0.3i,
// 0.94 of the line of sight) the contour sums cancel beyond extended
// precision too, while the single-precision sums stay in range: W = 0, so that
// the row shows asterisks, and one line says why.
TEST(Method6Extended, NoValueWhereEvenExtendedPrecisionCannotCarryTheIntegral) {
  Method6State state;
  AiryW airy;
  ReflGeom geom{};
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
  NormParams norm = testing::norm_for(Complex{0.3f, -0.3f}, 42.0381f, 500.0f, 500.0f);
  const PathParams path = testing::path_over_earth(10.0f, 10.0f, 100.0f);
  Complex w{1.0f, 1.0f};
  int32_t flag = 1;
  const testing::FaultFlags faults;
  calc_method_6(w, flag, norm, path, state, airy, geom, console);
  EXPECT_FALSE(faults.raised());
  console.flush();
  EXPECT_TRUE(state.extended_path && state.no_value);
  EXPECT_EQ(w, Complex{});
  const std::string line = out.str();
  EXPECT_EQ(line.rfind("CONTOUR INTEGRAL CANCELS BEYOND EXTENDED PRECISION: RELATIVE ERROR =", 0), 0u) << line;
  EXPECT_EQ(line.substr(line.size() - 11), " - NO VALUE") << line;
}

}  // namespace
}  // namespace terra
