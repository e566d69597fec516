#include <gtest/gtest.h>

#include <cmath>
#include <memory>
#include <sstream>
#include <string>

#include "support/fault_flags.hpp"
#include "support/method_6_bound.hpp"
#include "support/table_rows.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/console.hpp"

namespace terra::testing {
namespace {

// 10 MHz, 1 kW, vertical, true radius, 0.01 S/m, permittivity 10, antennas
// at 1000 m and 10 000 m: method 6 from 300 to 420 km (X 4.12 to 5.76),
// rebuilt at 300 km and reused. "exact" is W of the sphere, the contour
// integral along both rays out to u = -30 (integrand below 1e-38 there) by
// mpmath's adaptive quadrature at 30 digits; "scheme" is the program's
// 48-point sums with their stop rule and lower-antenna forms, also evaluated
// with mpmath at 30 digits from the exact case quantities (rays from 300 km);
// C and K as in method_6_bound.
struct TableRow {
  int d_km;
  double exact_re, exact_im;
  double scheme_re, scheme_im;
  double cancellation, condition;
};
const TableRow high_antennas[] = {
    {300, -0.14620212469, -0.24144741999, -0.148194568232, -0.240919952973, 10.9, 145.9},
    {310, -0.359776528946, -0.337987386263, -0.360413263926, -0.338324261628, 5.0, 132.1},
    {320, -0.53832541843, -0.383833135367, -0.53838618555, -0.384159328484, 3.1, 125.6},
    {330, -0.676038168536, -0.368242145154, -0.675907571306, -0.368481276788, 2.2, 122.5},
    {340, -0.765919688759, -0.296667517711, -0.765815907506, -0.29681528173, 1.8, 121.6},
    {350, -0.802923548148, -0.185520488036, -0.802810909876, -0.185570207859, 1.5, 122.0},
    {360, -0.787052812038, -0.056405822303, -0.78696324991, -0.056435924075, 1.4, 122.9},
    {370, -0.724640062106, 0.0693067764121, -0.724611474066, 0.0693194102235, 1.3, 124.0},
    {380, -0.627444477585, 0.174672297533, -0.627429417435, 0.174727952156, 1.3, 125.0},
    {390, -0.510202439089, 0.249485485985, -0.510159351999, 0.249563413815, 1.4, 126.0},
    {400, -0.38769127561, 0.290611525309, -0.387659458792, 0.290655118837, 1.5, 127.0},
    {410, -0.272269831352, 0.300748113202, -0.272273564387, 0.300767623467, 1.6, 127.9},
    {420, -0.172452418315, 0.286338899646, -0.172476867515, 0.28636294829, 1.8, 128.7},
};

double relative(const CExt& a, const CExt& b) { return static_cast<double>(abs(a - b) / abs(b)); }

// How far the program may lie from the exact W: the scheme's own quadrature
// and truncation error plus the bound of the program against the scheme.
double error_bound(const TableRow& row) {
  const CExt exact{row.exact_re, row.exact_im}, scheme{row.scheme_re, row.scheme_im};
  return relative(scheme, exact) + method_6_bound(row.cancellation, row.condition);
}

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
    const FaultFlags flags;
    compute_distance(*run, console);
    EXPECT_FALSE(flags.raised()) << name << ": a fault the program would trap";
    ASSERT_EQ(run->norm.method_code, Method::contour_integral) << name;
    const CExt w = run->atten_w;
    EXPECT_LE(relative(w, {row.scheme_re, row.scheme_im}), method_6_bound(row.cancellation, row.condition))
        << name;
    EXPECT_LE(relative(w, {row.exact_re, row.exact_im}), error_bound(row)) << name;
  }
}

// The printed table of 10 to 1000 km is complete (methods 2, 1, 6 and 5 in
// turn), and at the method-6 distances the printed field strength and loss
// are those of the exact W, to half a unit of the last printed digit plus
// the method's own error in dB (8.686 times the relative error) and 0.002
// dB for the single-precision decibel arithmetic.
TEST(Method6Table, PrintsTheWholeTableFromTenToAThousandKilometres) {
  std::istringstream in(high_case + "10,10,1000\n3\n");
  std::ostringstream out;
  const int status = run_program(in, out, false);
  EXPECT_EQ(status, 0);
  const std::vector<PrintedRow> rows = table_rows(out.str());
  ASSERT_EQ(rows.size(), 100u) << out.str();
  EXPECT_EQ(rows.back().d_km, "1000.00");
  for (const TableRow& row : high_antennas) {
    const PrintedRow& printed = rows[row.d_km / 10 - 1];
    const std::string name = std::to_string(row.d_km) + " km";
    ASSERT_EQ(printed.d_km, std::to_string(row.d_km) + ".00") << name;
    const double db_atten = 20 * std::log10(std::hypot(row.exact_re, row.exact_im));
    const double db_dist = 20 * std::log10(row.d_km);
    const double slack = 8.686 * error_bound(row) + 0.002;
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
