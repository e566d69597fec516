// Exact tables of the engine: the smooth-sphere function itself at the
// table's distances, each row saying how it was computed.
#include <gtest/gtest.h>

#include <cmath>
#include <complex>
#include <string>
#include <utility>
#include <vector>

#include "support/reference_cases.hpp"
#include "terra/terra.hpp"

namespace terra {
namespace {

Case case_of(const testing::ReferenceCase& r) {
  return Case{std::stod(r.freq_mhz), std::stod(r.erp_kw),
              r.ipol == "1" ? Polarisation::vertical : Polarisation::horizontal,
              std::stod(r.k_factor), std::stod(r.sigma_sm), std::stod(r.eps_r),
              std::stod(r.h_lower_m), std::stod(r.h_upper_m)};
}

// The reference holds its decibel values to 12 significant digits.
double printed_digits(double value) { return 1e-9 + 1e-11 * std::fabs(value); }

// The reference rows through the engine, one table of one distance each:
// W, the decibel values and the domain as the reference gives them.
TEST(EngineExact, ReferenceRowsInsideTheDomain) {
  std::size_t in_domain = 0;
  for (const testing::ReferenceCase& r : testing::load_reference_cases()) {
    Engine engine;
    engine.new_case(case_of(r));
    const std::vector<double> d{std::stod(r.d_km)};
    const Table t = engine.table(d, Accuracy::exact);
    ASSERT_EQ(t.rows.size(), 1u) << r.name();
    const Row& row = t.rows[0];
    ASSERT_TRUE(row.exact.has_value()) << r.name();
    if (!row.exact->within_domain) continue;
    ++in_domain;
    EXPECT_LT(std::abs(row.w - std::complex<double>(r.w_re, r.w_im)) / std::hypot(r.w_re, r.w_im), 1e-11) << r.name();
    EXPECT_NEAR(*row.db_atten, r.db_atten, printed_digits(r.db_atten)) << r.name();
    EXPECT_NEAR(*row.e_dbu, r.e_dbu, printed_digits(r.e_dbu)) << r.name();
    EXPECT_NEAR(*row.tx_loss_db, r.tx_loss, printed_digits(r.tx_loss)) << r.name();
    EXPECT_NEAR(row.fs_loss_db, r.fs_loss, printed_digits(r.fs_loss)) << r.name();
    EXPECT_LE(row.exact->relative_error, 1e-10) << r.name();
  }
  EXPECT_EQ(in_domain, 126u);
}

// A range walks the console's distances; the standard table is the default
// and unchanged by an exact one before it; heights changed between exact
// tables give what a fresh engine with those heights gives.
TEST(EngineExact, TablesOfARangeAndNewHeights) {
  Case c;
  c.freq_mhz = 30;
  c.sigma_sm = 5;
  c.eps_r = 80;
  c.h_lower_m = 10000;
  c.h_upper_m = 20000;
  Engine engine;
  engine.new_case(c);
  const DistanceRange range{250, 100, 1250};
  const Table standard_before = engine.table(range);
  const Table exact = engine.table(range, Accuracy::exact);
  EXPECT_EQ(engine.table(range, Accuracy::standard), standard_before);
  ASSERT_EQ(exact.rows.size(), standard_before.rows.size());
  for (std::size_t i = 0; i < exact.rows.size(); ++i) {
    const Row& row = exact.rows[i];
    EXPECT_EQ(row.d_km, standard_before.rows[i].d_km);
    ASSERT_TRUE(row.exact.has_value());
    EXPECT_EQ(row.exact->within_domain, row.d_km >= 300) << row.d_km;
    EXPECT_TRUE(row.method == Method::residue_series || row.method == Method::contour_integral) << row.d_km;
    if (row.exact->within_domain) {
      EXPECT_LE(row.exact->relative_error, 1e-10) << row.d_km;
    }
    EXPECT_FALSE(standard_before.rows[i].exact.has_value());
  }
  // Within the line of sight (862 km) the integral, beyond it the series.
  EXPECT_EQ(exact.rows[3].method, Method::contour_integral);
  EXPECT_EQ(exact.rows.back().method, Method::residue_series);

  engine.new_heights(0, 100);
  Engine fresh;
  c.h_lower_m = 0;
  c.h_upper_m = 100;
  fresh.new_case(c);
  EXPECT_EQ(engine.table(range, Accuracy::exact), fresh.table(range, Accuracy::exact));
}

// An exact table computes at the distance as typed, a double: a range walks
// first + i step in double (the console's walk would round 898.3 km to
// 898.2999877929688 and sum 0.1 km steps to 0.99999994) and ends at the last
// distance where a sum lies within its rounding of it, each row the row of
// that distance alone; a step too small to move a double ends the walk with
// the console's note.
TEST(EngineExact, TheDistanceIsTakenAsTyped) {
  struct Example {
    const char* name;
    DistanceRange range;
    std::vector<double> d_km;
  } examples[] = {
      {"one distance", {898.3, 10, 898.3}, {898.3}},
      {"steps of 0.1 km",
       {0.1, 0.1, 1.0},
       {0.1, 0.2, 0.30000000000000004, 0.4, 0.5, 0.6, 0.7000000000000001, 0.8, 0.9, 1.0}},
      {"steps beyond the last", {10, 25, 70}, {10, 35, 60}},
      {"a sum within its rounding of the last", {0.1, 0.1, 0.3}, {0.1, 0.2, 0.3}},
  };
  Engine engine;
  engine.new_case(Case{});
  for (const Example& e : examples) {
    const Table table = engine.table(e.range, Accuracy::exact);
    ASSERT_EQ(table.status, TableStatus::complete) << e.name;
    std::vector<double> walked;
    for (const Row& row : table.rows) walked.push_back(row.d_km);
    EXPECT_EQ(walked, e.d_km) << e.name;
    for (const Row& row : table.rows) {
      const double alone[] = {row.d_km};
      EXPECT_EQ(engine.table(alone, Accuracy::exact).rows.at(0), row) << e.name << " at " << row.d_km;
    }
  }
  const Table stalled = engine.table(DistanceRange{1e6, 1e-12, 1e6 + 1}, Accuracy::exact);
  EXPECT_EQ(stalled.rows.size(), 1u);
  ASSERT_EQ(stalled.stop_lines.size(), 1u);
  EXPECT_NE(stalled.stop_lines[0].find("NO LONGER ADVANCES"), std::string::npos) << stalled.stop_lines[0];
}

}  // namespace
}  // namespace terra

namespace terra {
namespace {

// Distances far outside the theory's range, from a millimetre to beyond any
// planet, on the ground and with high antennas: no fault, every row marked,
// and a row without a known digit has no decibel values.
TEST(EngineExact, ExtremeDistancesEndWithoutAFault) {
  const std::vector<double> d_km{1e-6, 0.01, 1e5, 1e30};
  for (const auto& [h_lower_m, h_upper_m] : {std::pair{0.0, 0.0}, std::pair{10000.0, 20000.0}}) {
    Case c;
    c.freq_mhz = 30;
    c.h_lower_m = h_lower_m;
    c.h_upper_m = h_upper_m;
    Engine engine;
    engine.new_case(c);
    const Table t = engine.table(d_km, Accuracy::exact);
    ASSERT_EQ(t.status, TableStatus::complete) << t.fault << " at " << t.fault_d_km;
    ASSERT_EQ(t.rows.size(), d_km.size());
    for (const Row& row : t.rows) {
      EXPECT_FALSE(row.exact->within_domain && row.d_km < 1) << row.d_km;
      EXPECT_EQ(row.db_atten.has_value(), row.exact->relative_error < 1) << row.d_km;
      EXPECT_TRUE(std::isfinite(row.w.real()) && std::isfinite(row.w.imag())) << row.d_km;
    }
  }
}

}  // namespace
}  // namespace terra
