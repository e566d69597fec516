#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "support/table_rows.hpp"
#include "terra/case/run.hpp"

namespace terra {
namespace {

using testing::PrintedRow;
using testing::table_rows;

// Two tables of the start-up ground (10 MHz, 1 kW, vertical, true radius,
// 0.01 S/m, permittivity 10), every distance on the flat-earth methods: both
// antennas on the ground from 1 to 30 km, then the higher one at 30 m from 2
// to 30 km. Expected values from mpmath at 30 digits, from the physics rather
// than from the program: k = 10 * 20.95844, a = 6367.39, m = (k a / 2)^(1/3),
// Delta = sqrt(eps_c - 1) / eps_c, q = -i m Delta; on the ground the Norton
// function F(p) = 1 - i sqrt(pi p) exp(-p) erfc(i sqrt(p)), p = -i k d Delta^2 / 2,
// and from X = 0.12 on (method 3) F + T1 + T2 times 1 - q y; with the antenna
// raised at short range the two-ray plane formula with the Norton surface wave
// at the reflected ray's grazing angle. Then e = 109.54 + 20 log10 |W| - 20 log10 d,
// fs = 20 + 20 log10 d + 32.45, tx = fs - 20 log10 |W| - 6.02.
//
// Each printed value must be within half a unit of its last digit of the exact
// value, plus 0.002 dB for what the program computes differently: the series
// error of the error function on these paths is below 1.1e-5 dB (its Taylor
// remainder, from mpmath), the single-precision roundings of values near 100 dB
// about 1e-5 dB.
TEST(FlatEarthTable, StartUpGroundOnTheFlatEarthMethods) {
  struct Expected {
    float d_km;
    double e_dbu, tx_loss_db, fs_loss_db;
  };
  const Expected ground[] = {
      {1.00f, 91.5006, 64.4694, 52.4500},   {2.00f, 78.7087, 77.2613, 58.4706},
      {3.00f, 71.2814, 84.6886, 61.9924},   {4.00f, 66.0845, 89.8855, 64.4912},
      {5.00f, 62.0888, 93.8812, 66.4294},   {6.00f, 58.8426, 97.1274, 68.0130},
      {7.00f, 56.1088, 99.8612, 69.3520},   {8.00f, 53.7474, 102.2226, 70.5118},  // method 2 up to here
      {9.00f, 51.4837, 104.4863, 71.5349},  {10.00f, 49.5927, 106.3773, 72.4500},
      {11.00f, 47.8791, 108.0909, 73.2779}, {12.00f, 46.3111, 109.6589, 74.0336},
      {13.00f, 44.8649, 111.1051, 74.7289}, {14.00f, 43.5221, 112.4479, 75.3726},
      {15.00f, 42.2681, 113.7019, 75.9718}, {16.00f, 41.0911, 114.8789, 76.5324},
      {17.00f, 39.9814, 115.9886, 77.0590}, {18.00f, 38.9313, 117.0387, 77.5555},
      {19.00f, 37.9340, 118.0360, 78.0251}, {20.00f, 36.9839, 118.9861, 78.4706},
      {21.00f, 36.0763, 119.8937, 78.8944}, {22.00f, 35.2070, 120.7630, 79.2985},
      {23.00f, 34.3725, 121.5975, 79.6846}, {24.00f, 33.5698, 122.4002, 80.0542},
      {25.00f, 32.7959, 123.1741, 80.4088}, {26.00f, 32.0487, 123.9213, 80.7495},
      {27.00f, 31.3258, 124.6442, 81.0773}, {28.00f, 30.6255, 125.3445, 81.3932},
      {29.00f, 29.9459, 126.0241, 81.6980}, {30.00f, 29.2856, 126.6844, 81.9924},
  };
  const Expected raised[] = {
      {2.00f, 79.9255, 76.0445, 58.4706},   {4.00f, 67.6274, 88.3426, 64.4912},
      {6.00f, 60.4970, 95.4730, 68.0130},   {8.00f, 55.4568, 100.5132, 70.5118},  // method 2 up to here
      {10.00f, 51.4642, 104.5058, 72.4500}, {12.00f, 48.1825, 107.7875, 74.0336},
      {14.00f, 45.3936, 110.5764, 75.3726}, {16.00f, 42.9625, 113.0075, 76.5324},
      {18.00f, 40.8027, 115.1673, 77.5555}, {20.00f, 38.8553, 117.1147, 78.4706},
      {22.00f, 37.0785, 118.8915, 79.2985}, {24.00f, 35.4412, 120.5288, 80.0542},
      {26.00f, 33.9201, 122.0499, 80.7495}, {28.00f, 32.4969, 123.4731, 81.3932},
      {30.00f, 31.1571, 124.8129, 81.9924},
  };
  // Start-up case with distances 1 to 30; menu 1: higher antenna at 30 m,
  // distances 2 to 30 by 2; menu 3: stop.
  std::istringstream in("FLAT\n/\n/\n/\n/\n/\n/\n/\n/\n1,1,30\n1\n/\n30\n2,2,30\n3\n");
  std::ostringstream out;
  const int status = run_program(in, out, false);
  EXPECT_EQ(status, 0);

  std::vector<Expected> expected(std::begin(ground), std::end(ground));
  expected.insert(expected.end(), std::begin(raised), std::end(raised));
  const std::vector<PrintedRow> rows = table_rows(out.str());
  ASSERT_EQ(rows.size(), expected.size()) << out.str();

  constexpr double slack_db = 0.002;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const Expected& e = expected[i];
    const PrintedRow& r = rows[i];
    std::ostringstream d_text;
    d_text.setf(std::ios::fixed);
    d_text.precision(2);
    d_text << e.d_km;
    const std::string name = (i < std::size(ground) ? "ground " : "raised ") + d_text.str() + " km";
    EXPECT_EQ(r.d_km, d_text.str()) << name;
    EXPECT_NEAR(r.e_dbu, e.e_dbu, 0.05 + slack_db) << name;
    EXPECT_NEAR(r.tx_loss_db, e.tx_loss_db, 0.05 + slack_db) << name;
    EXPECT_NEAR(r.fs_loss_db, e.fs_loss_db, 0.005 + slack_db) << name;
  }
}

}  // namespace
}  // namespace terra
