#include "terra/terra.hpp"

#include <gtest/gtest.h>

#include "support/engine_cases.hpp"

#include <string>
#include <vector>

namespace terra {
namespace {

// The start-up case, "/" to every prompt: the rows of the console's first table.
TEST(Engine, DefaultCaseGivesTheStartUpTable) {
  struct Expected {
    double d_km, e_dbu, tx_loss_db, fs_loss_db;
    Method method;
  };
  // Printed by the console program (F8.1, F6.1, F7.2); methods 3 then 5.
  const Expected expected[] = {{10, 49.6, 106.4, 72.45, Method::flat_earth_curved},
                               {50, 18.9, 137.1, 86.43, Method::residue_series},
                               {100, 1.4, 154.5, 92.45, Method::residue_series}};
  Engine engine;
  const Table table = engine.table(DistanceRange{});
  ASSERT_EQ(table.status, TableStatus::complete);
  ASSERT_EQ(table.rows.size(), 10u);
  for (const Expected& e : expected) {
    const Row& row = table.rows[static_cast<std::size_t>(e.d_km / 10) - 1];
    EXPECT_EQ(row.d_km, e.d_km);
    ASSERT_TRUE(row.e_dbu && row.tx_loss_db && row.db_atten) << e.d_km;
    EXPECT_NEAR(*row.e_dbu, e.e_dbu, 0.05) << e.d_km;
    EXPECT_NEAR(*row.tx_loss_db, e.tx_loss_db, 0.05) << e.d_km;
    EXPECT_NEAR(row.fs_loss_db, e.fs_loss_db, 0.005) << e.d_km;
    EXPECT_EQ(row.method, e.method) << e.d_km;
    EXPECT_TRUE(row.diagnostics.empty()) << e.d_km;
  }
}

TEST(Engine, RefusesWhatTheDialogRejectsAndNoGroundNamingQuantityAndValue) {
  struct Refused {
    const char* name;
    Case c;
    const char* message;
    const char* field;  // the member that holds the refused value
  };
  const auto with = [](auto change) {
    Case c;
    change(c);
    return c;
  };
  const Refused refused[] = {
      {"frequency", with([](Case& c) { c.freq_mhz = 0; }), "frequency must be > 0 MHz, got 0", "freq_mhz"},
      {"ERP", with([](Case& c) { c.erp_kw = -2.5; }), "ERP must be > 0 kW, got -2.5", "erp_kw"},
      {"polarisation", with([](Case& c) { c.polarisation = static_cast<Polarisation>(3); }),
       "polarisation must be 1 (vertical) or 2 (horizontal), got 3", "polarisation"},
      {"k factor", with([](Case& c) { c.k_factor = 0; }), "k factor must be > 0, got 0", "k_factor"},
      {"conductivity", with([](Case& c) { c.sigma_sm = -1; }), "conductivity must be > 0 S/m, got -1", "sigma_sm"},
      {"permittivity", with([](Case& c) { c.eps_r = 0; }),
       "relative permittivity must be >= 1 (no ground is less permittive than free space), got 0", "eps_r"},
      // The dialog takes it; the engine does not: no ground lies below free space.
      {"permittivity below 1", with([](Case& c) { c.eps_r = 0.1; }),
       "relative permittivity must be >= 1 (no ground is less permittive than free space), got 0.1", "eps_r"},
      // The float just below 1 (1 - 2^-24).
      {"permittivity 1 - 2^-24", with([](Case& c) { c.eps_r = 0x1.fffffep-1; }),
       "relative permittivity must be >= 1 (no ground is less permittive than free space), got 0.9999999403953552",
       "eps_r"},
      {"lower height", with([](Case& c) { c.h_lower_m = -1; }), "lower antenna height must be >= 0 m, got -1",
       "h_lower_m"},
      {"heights ordered", with([](Case& c) { c.h_lower_m = 30, c.h_upper_m = 10; }),
       "higher antenna height must be >= the lower antenna height (30 m), got 10", "h_upper_m"},
      {"beyond single precision", with([](Case& c) { c.freq_mhz = 1e300; }),
       "frequency must be a finite single-precision number, got 1e+300", "freq_mhz"},
      // Rounded to the stored single-precision value first, as the dialog stores it.
      {"rounds to zero", with([](Case& c) { c.sigma_sm = 1e-50; }), "conductivity must be > 0 S/m, got 1e-50",
       "sigma_sm"},
  };
  for (const Refused& r : refused) {
    Engine engine;
    try {
      engine.new_case(r.c);
      ADD_FAILURE() << r.name << ": accepted";
    } catch (const InvalidInput& e) {
      EXPECT_EQ(std::string(e.what()), r.message) << r.name;
      EXPECT_EQ(e.field(), r.field) << r.name;
    }
    EXPECT_EQ(engine.current_case().freq_mhz, 10.0) << r.name << ": the held case changed";
  }
  // Free space itself is the edge of the grounds, and taken.
  EXPECT_NO_THROW(Engine().new_case(with([](Case& c) { c.eps_r = 1; })));
  Engine engine;
  EXPECT_THROW(engine.table(DistanceRange{0, 10, 100}), InvalidInput);
  EXPECT_THROW(engine.table(DistanceRange{10, -1, 100}), InvalidInput);
  const std::vector<double> with_zero{10, 0};
  EXPECT_THROW(engine.table(with_zero), InvalidInput);
  const auto refused_field = [&](const DistanceRange& range) {
    try {
      engine.table(range);
    } catch (const InvalidInput& e) {
      return e.field();
    }
    return std::string("accepted");
  };
  EXPECT_EQ(refused_field(DistanceRange{0, 10, 100}), "first_km");
  EXPECT_EQ(refused_field(DistanceRange{10, -1, 100}), "step_km");
  EXPECT_EQ(refused_field(DistanceRange{10, 10, 1e39}), "last_km");
}

// A list of distances is one table in its order: in the range's order it is
// the range's table, and once method 5 has served a distance it serves the
// rest of the list, as it does the rest of a table.
TEST(Engine, ListOfDistancesIsOneTableInItsOrder) {
  Engine engine;
  const Table range = engine.table(DistanceRange{10, 10, 100});
  std::vector<double> in_order;
  for (const Row& row : range.rows) in_order.push_back(row.d_km);
  const Table list = engine.table(in_order);
  EXPECT_TRUE(list == range);

  ASSERT_EQ(range.rows.front().method, Method::flat_earth_curved);
  const std::vector<double> far_then_near{100, 10};
  const Table reversed = engine.table(far_then_near);
  ASSERT_EQ(reversed.rows.size(), 2u);
  EXPECT_EQ(reversed.rows[0].method, Method::residue_series);
  EXPECT_EQ(reversed.rows[1].method, Method::residue_series);
}

// New heights keep the case; refused heights leave the held ones.
TEST(Engine, NewHeightsAreCheckedAndKeepTheCase) {
  Engine engine;
  engine.new_case(Case{.freq_mhz = 1, .sigma_sm = 5, .eps_r = 80});
  engine.new_heights(10, 100);
  EXPECT_EQ(engine.current_case().freq_mhz, 1.0);
  EXPECT_EQ(engine.current_case().h_upper_m, 100.0);
  EXPECT_THROW(engine.new_heights(-1, 100), InvalidInput);
  EXPECT_THROW(engine.new_heights(100, 10), InvalidInput);
  EXPECT_EQ(engine.current_case().h_lower_m, 10.0);
  EXPECT_EQ(engine.current_case().h_upper_m, 100.0);
}

// A path of 5e10 km overflows, where the console program stops with its
// fault report: the table keeps the rows before that distance, names the
// fault, and the engine goes on with the next table.
TEST(Engine, FaultEndsTheTableKeepingTheRowsBeforeIt) {
  Engine engine;
  const Table table = engine.table(testing::overflowing_range);
  EXPECT_EQ(table.status, TableStatus::arithmetic_fault);
  EXPECT_EQ(table.fault, "overflow");
  EXPECT_EQ(table.fault_d_km, 5e10f);
  ASSERT_EQ(table.rows.size(), 4u);
  EXPECT_EQ(table.rows.back().d_km, 4e10f);
  const Table again = engine.table(DistanceRange{1e10, 1e10, 4.5e10});
  EXPECT_EQ(again.status, TableStatus::complete);
  EXPECT_TRUE(again.rows == table.rows);
}

}  // namespace
}  // namespace terra
