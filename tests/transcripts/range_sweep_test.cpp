// The sweep of the stated range (support/range_sweep.hpp). Each case runs as
// a process, so that an arithmetic fault shows as its exit status; every
// table must be complete and every row either computed or, for a field below
// the single-precision range, shown with asterisks in the field-strength and
// transmission-loss columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_process.hpp"
#include "support/range_sweep.hpp"
#include "support/table_rows.hpp"

namespace terra {
namespace {

using testing::run_program_process;
using testing::screen_lines;
using testing::sweep_decades;
using testing::sweep_rows_per_table;

// A field strength more than this far above the one over a perfectly
// conducting plane (|W| above about 3) is not a result of any method here.
constexpr double db_atten_limit = 9.6;

// Checks one printed row (56 screen columns: distance F9.2 in 10-18, field
// strength F8.1 in 20-27, transmission loss F6.1 in 36-41, free-space loss
// F7.2 in 50-56) against the expected distance and frequency.
void check_row(const std::string& row, double d_km, double freq_mhz, const std::string& name) {
  ASSERT_EQ(row.size(), 56u) << name << ": [" << row << "]";
  EXPECT_EQ(std::stod(row.substr(9, 9)), d_km) << name << ": [" << row << "]";
  const std::string e_field = row.substr(19, 8), tx_field = row.substr(35, 6);
  const double fs_loss_db = std::stod(row.substr(49, 7));
  EXPECT_NEAR(fs_loss_db, 20 * std::log10(freq_mhz) + 20 * std::log10(d_km) + 32.45, 0.011)
      << name << ": [" << row << "]";
  if (e_field == "********" || tx_field == "******") {
    // W below the single-precision range: both decibel fields are asterisks.
    EXPECT_EQ(e_field, "********") << name << ": [" << row << "]";
    EXPECT_EQ(tx_field, "******") << name << ": [" << row << "]";
    return;
  }
  const double tx_loss_db = std::stod(tx_field);
  std::stod(e_field);
  EXPECT_LE(fs_loss_db - tx_loss_db - 6.02, db_atten_limit) << name << ": [" << row << "]";
}

// The tables of one case's output: after each column header, the rows up to
// the empty line before the menu.
void check_tables(const std::string& out, double freq_mhz, const std::string& name) {
  const std::vector<std::string> lines = screen_lines(out);
  int tables = 0;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("DIS,KM") == std::string::npos) continue;
    const testing::Decade decade = sweep_decades[tables % std::size(sweep_decades)];
    const std::string table_name = name + ", table " + std::to_string(tables + 1) + " (from " +
                                   std::to_string(decade.d_min_km) + " km)";
    for (int r = 0; r < sweep_rows_per_table; ++r) {
      ASSERT_LT(i + 1 + r, lines.size()) << table_name;
      check_row(lines[i + 1 + r], decade.d_min_km + r * decade.d_step_km, freq_mhz, table_name);
    }
    EXPECT_EQ(lines[i + 1 + sweep_rows_per_table], "") << table_name << ": more rows than the range holds";
    ++tables;
  }
  EXPECT_EQ(tables, testing::sweep_tables_per_case) << name;
}

TEST(RangeSweep, EveryCaseOfTheStatedRangePrintsCompleteTables) {
  for (const testing::SweepCase& c : testing::sweep_cases()) {
    const auto result = run_program_process(c.typed);
    EXPECT_EQ(result.status, 0) << c.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << c.name;
    if (result.status != 0) continue;
    check_tables(result.out, c.freq_mhz, c.name);
  }
}

}  // namespace
}  // namespace terra
