#include <gtest/gtest.h>

#include <cfloat>
#include <cmath>
#include <cstdio>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/reference_cases.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"

namespace terra::testing {
namespace {


// Method 4 against the sphere: the ten-term series with its coefficients as
// held departs from the attenuation function by up to 4e-3 at X < 0.6 and
// |q| < 0.3 (measured against the residue series at 30 digits); the
// first-order height gain 1 - i q y leaves out a part of order |q| y |1 - i|
// (at most 0.43 y for |q| < 0.3) and the second-order terms t y^2 / 2 (at most
// y^2 for the first roots).
double method_4_bound(const NormParams& n) {
  const double y1 = n.y_upper.value(), y2 = n.y_lower.value();
  return 5e-3 + 0.43 * (y1 + y2) + y1 * y1 + y2 * y2;
}

// Method 5 against the sphere: the series stops at a term below 0.001 of the
// sum; the tail it leaves out declines by e^(-X Im(t_k - t_(k+1))) a mode, at
// least e^(-0.6 X) for the first twenty roots, so it sums to at most
// 0.001 / (1 - e^(-0.6 X)) of W; single-precision roots (a few ulps, 1e-7 |t| each) enter through
// e^(-i X t), whose modulus is about |W|, so relative to W as
// |ln |W|| times a few 1e-7; and where |q| is large the roots lie within 1/|q|
// of the zeros of w, so that w(t_k) in a height-gain ratio is good only to
// |q| ulps of t.
double method_5_bound(const NormParams& n, double w_abs) {
  const double tail = 1e-3 / (1 - std::exp(-0.6 * n.x_dist.value()));
  return tail + 1e-6 * std::fabs(std::log(w_abs)) + 2.5e-7 * n.q_abs.value();
}

TEST(DiffractionReferenceRows, AgreeWithTheSphereWithinTheMethodsAccuracy) {
  int compared_4 = 0, compared_5 = 0, below_range = 0;
  for (const ReferenceCase& r : load_reference_cases()) {
    const DistanceResult result = compute_reference_case(r);
    if (result.method_code != 4 && result.method_code != 5) continue;

    const double w_abs = std::hypot(r.w_re, r.w_im);
    if (w_abs < double{FLT_TRUE_MIN} / 2) {
      // Every term of the series is below the single-precision range.
      EXPECT_EQ(result.w, Complex{}) << r.name();
      ++below_range;
      continue;
    }
    const NormParams norm = testing::reference_run(r)->norm;
    const double bound = result.method_code == 4 ? method_4_bound(norm) : method_5_bound(norm, w_abs);
    const double error = std::hypot(result.w.re - r.w_re, result.w.im - r.w_im) / w_abs;
    EXPECT_LT(error, bound) << r.name() << " method " << result.method_code;
    ++(result.method_code == 4 ? compared_4 : compared_5);
  }
  // Of the 158 rows, 15 are served by method 4 and 51 by method 5, three of
  // them (30 MHz over 3000 km) with |W| below 1e-45.
  EXPECT_EQ(compared_4, 15);
  EXPECT_EQ(compared_5, 48);
  EXPECT_EQ(below_range, 3);
}

// The start-up case (an identifier, then "/" to every prompt: 10 MHz,
// vertical, ground (0.01 S/m, 10), both antennas on the ground, 10 to 100 km)
// prints ten rows; from 50 km on the residue series serves them. Reference:
// the residue series in mpmath at 30 digits over 160 modes
// (tools/residue_series_reference.py) for the q and X the program holds
// (q = 9.2957449 - 16.6137638i, X = 0.68618083 at 50 km).
// The printed field strength e0 + 20 log10 |W| - 20 log10 d has one decimal:
// within 0.05 dB of the exact value, plus 0.03 dB for the method (3e-3 of W
// at X = 0.69, see method_5_bound).
TEST(DiffractionReferenceRows, StartUpCasePrintsTenRows) {
  std::istringstream in("START\n/\n/\n/\n/\n/\n/\n/\n/\n/\n3\n");
  std::ostringstream out;
  EXPECT_EQ(run_program(in, out, false), 0);
  struct Row {
    double d_km, w_re, w_im;
  } beyond[] = {
      {50, -0.00143536354580605, -0.000276713499089684}, {60, -0.00109178323586606, -8.75774615044612e-5},
      {70, -0.000835641234432696, 3.17135468569204e-5},  {80, -0.000637616678780101, 0.000104541308874349},
      {90, -0.000481665490731143, 0.000145232088135921}, {100, -0.000358085061987656, 0.000163456671791362},
  };
  std::istringstream text(out.str());
  std::string line;
  int rows = 0;
  while (std::getline(text, line)) {
    double d_km, e_dbu, tx_loss_db, fs_loss_db;
    if (std::sscanf(line.c_str(), "%lf %lf %lf %lf", &d_km, &e_dbu, &tx_loss_db, &fs_loss_db) != 4) continue;
    ++rows;
    EXPECT_DOUBLE_EQ(d_km, 10.0 * rows);
    for (const Row& r : beyond) {
      if (r.d_km != d_km) continue;
      const double exact = 109.54 + 20 * std::log10(std::hypot(r.w_re, r.w_im)) - 20 * std::log10(d_km);
      EXPECT_NEAR(e_dbu, exact, 0.08) << line;
    }
  }
  EXPECT_EQ(rows, 10) << out.str();
}

// The rows of each table of a run, in order: the records that follow a column
// header up to the next empty one.
std::vector<std::vector<std::string>> tables_of(const std::string& input) {
  std::istringstream in(input);
  std::ostringstream out;
  EXPECT_EQ(run_program(in, out, false), 0);
  std::istringstream text(out.str());
  std::vector<std::vector<std::string>> tables;
  std::string line;
  bool in_table = false;
  while (std::getline(text, line)) {
    if (!line.empty() && line.back() == '\r') line.pop_back();
    if (line.find("DIS,KM") != std::string::npos) {
      tables.emplace_back();
      in_table = true;
    } else if (line.empty()) {
      in_table = false;
    } else if (in_table) {
      tables.back().push_back(line);
    }
  }
  return tables;
}

// A second table of the same case with other heights (menu answer 1) reuses
// the held mode roots and rebuilds the mode factors: its rows are those of a
// new case with those heights, and going back to the first heights gives the
// first table again. From 100 km on the residue series serves every row.
TEST(DiffractionReferenceRows, NewHeightsGiveTheRowsOfANewCase) {
  const std::string start = "START\n/\n/\n/\n/\n/\n/\n";
  const auto same_case = tables_of(start + "0\n0\n100,100,1000\n1\n10\n100\n/\n1\n0\n0\n/\n3\n");
  const auto new_case = tables_of(start + "10\n100\n100,100,1000\n3\n");
  ASSERT_EQ(same_case.size(), 3u);
  ASSERT_EQ(new_case.size(), 1u);
  EXPECT_EQ(same_case[0].size(), 10u);
  EXPECT_EQ(same_case[1], new_case[0]);
  EXPECT_EQ(same_case[2], same_case[0]);
  EXPECT_NE(same_case[1], same_case[0]);
}

}  // namespace
}  // namespace terra::testing
