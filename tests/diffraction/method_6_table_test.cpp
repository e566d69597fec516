#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "support/table_rows.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"

namespace terra::testing {
namespace {

// 10 MHz, 1 kW, vertical, true radius, 0.01 S/m, permittivity 10, antennas
// at 1000 m and 10 000 m: method 6 from 300 to 420 km (X 4.12 to 5.76),
// rebuilt at 300 km and reused. "exact" is W of the sphere, the contour
// integral along both rays out to u = -30 (integrand below 1e-38 there)
// with mpmath's adaptive quadrature at 30 digits; "error" is how far the
// program's 48-point sums with their stop rule, evaluated with mpmath, lie
// from it (relative), and C the cancellation ratio of those sums.
struct TableRow {
  int d_km;
  double exact_re, exact_im;
  double error;
  double cancellation;
};
const TableRow high_antennas[] = {
    {300, -0.14620212469, -0.24144741999, 7.05e-3, 10.9}, {310, -0.359776528946, -0.337987386263, 1.75e-3, 5.0},
    {320, -0.53832541843, -0.383833135367, 5.91e-4, 3.1}, {330, -0.676038168536, -0.368242145154, 2.95e-4, 2.2},
    {340, -0.765919688759, -0.296667517711, 1.69e-4, 1.8}, {350, -0.802923548148, -0.185520488036, 1.44e-4, 1.5},
    {360, -0.787052812038, -0.056405822303, 1.31e-4, 1.4}, {370, -0.724640062106, 0.0693067764121, 5.70e-5, 1.3},
    {380, -0.627444477585, 0.174672297533, 8.59e-5, 1.3}, {390, -0.510202439089, 0.249485485985, 1.52e-4, 1.4},
    {400, -0.38769127561, 0.290611525309, 1.06e-4, 1.5}, {410, -0.272269831352, 0.300748113202, 4.77e-5, 1.6},
    {420, -0.172452418315, 0.286338899646, 1.05e-4, 1.8},
};

// Rounding bound relative to |W|: 1e-6 per term times the cancellation
// ratio, with a factor ten for the single-precision nodes and first root.
double rounding_bound(double cancellation) { return 1e-5 * cancellation; }

const std::string high_case = "HIGH\n10\n1\n1\n1\n0.01\n10\n1000\n10000\n";

TEST(Method6Table, HighAntennasInsideTheHorizonAgreeWithTheSphere) {
  std::istringstream in(high_case + "300,10,420\n");
  std::ostringstream out;
  console::Console console(in, out, false);
  auto run = std::make_unique<terra::Run>();
  parameter_dialog(2, *run, console);
  for (const TableRow& row : high_antennas) {
    const std::string name = std::to_string(row.d_km) + " km";
    run->path.d_km = static_cast<float>(row.d_km);
    compute_distance(*run, console);
    ASSERT_EQ(run->norm.method_code, 6) << name;
    const CExt w = run->atten_w, exact{row.exact_re, row.exact_im};
    EXPECT_LE(static_cast<double>(abs(w - exact) / abs(exact)), row.error + rounding_bound(row.cancellation))
        << name;
  }
}

// The printed table of 10 to 1000 km is complete (methods 2, 1, 6 and 5 in
// turn), and at the method-6 distances the printed field strength and loss
// are those of the exact W, to half a unit of the last printed digit plus
// the method's own error in dB (8.686 times the relative error).
TEST(Method6Table, PrintsTheWholeTableFromTenToAThousandKilometres) {
  std::istringstream in(high_case + "10,10,1000\n3\n");
  std::ostringstream out;
  EXPECT_EQ(run_program(in, out, false), 0);
  const std::vector<PrintedRow> rows = table_rows(out.str());
  ASSERT_EQ(rows.size(), 100u) << out.str();
  EXPECT_EQ(rows.back().d_km, "1000.00");
  for (const TableRow& row : high_antennas) {
    const PrintedRow& printed = rows[row.d_km / 10 - 1];
    const std::string name = std::to_string(row.d_km) + " km";
    ASSERT_EQ(printed.d_km, std::to_string(row.d_km) + ".00") << name;
    const double db_atten = 20 * std::log10(std::hypot(row.exact_re, row.exact_im));
    const double db_dist = 20 * std::log10(row.d_km);
    const double slack = 8.686 * (row.error + rounding_bound(row.cancellation)) + 0.002;
    EXPECT_NEAR(printed.e_dbu, 109.54 + db_atten - db_dist, 0.05 + slack) << name;
    EXPECT_NEAR(printed.tx_loss_db, 20 + db_dist + 32.45 - db_atten - 6.02, 0.05 + slack) << name;
  }
}

// New heights through the menu rebuild the rays: the second table is the one
// a fresh case with those heights prints.
TEST(Method6Table, NewHeightsRebuildTheContour) {
  std::istringstream changed(high_case + "300,60,420\n1\n2000\n8000\n300,60,420\n3\n");
  std::istringstream fresh("HIGH\n10\n1\n1\n1\n0.01\n10\n2000\n8000\n300,60,420\n3\n");
  std::ostringstream changed_out, fresh_out;
  EXPECT_EQ(run_program(changed, changed_out, false), 0);
  EXPECT_EQ(run_program(fresh, fresh_out, false), 0);
  const std::vector<PrintedRow> both = table_rows(changed_out.str()), second = table_rows(fresh_out.str());
  ASSERT_EQ(both.size(), 6u);
  ASSERT_EQ(second.size(), 3u);
  for (std::size_t i = 0; i < 3; ++i) {
    EXPECT_EQ(both[3 + i].d_km, second[i].d_km);
    EXPECT_EQ(both[3 + i].e_dbu, second[i].e_dbu) << second[i].d_km;
    EXPECT_EQ(both[3 + i].tx_loss_db, second[i].tx_loss_db) << second[i].d_km;
    EXPECT_NE(both[i].e_dbu, second[i].e_dbu) << "the heights matter at " << second[i].d_km;
  }
}

}  // namespace
}  // namespace terra::testing
