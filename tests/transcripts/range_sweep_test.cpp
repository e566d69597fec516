// A sweep of the range the banner states: frequencies from 0.03 to 30 MHz,
// both polarisations, grounds from dry land to sea water, effective-radius
// factors 1 and 4/3, antenna heights from 0 to 20 km and distances from 1 to
// 10 000 km. Each case runs as a process, so that an arithmetic fault shows
// as its exit status; every table must be complete and every row either
// computed or, for a field below the single-precision range, shown with
// asterisks in the field-strength and transmission-loss columns.
#include <gtest/gtest.h>

#include <cmath>
#include <cstdio>
#include <sstream>
#include <string>
#include <vector>

#include "support/program_process.hpp"

namespace terra {
namespace {

using testing::run_program_process;

const char* const frequencies_mhz[] = {"0.03", "0.1", "0.3", "1", "3", "10", "30"};
struct Ground {
  const char* name;
  const char* sigma_sm;
  const char* eps_r;
};
const Ground grounds[] = {
    {"dry land", "0.001", "4"}, {"land", "0.005", "15"}, {"wet ground", "0.03", "30"}, {"sea water", "5", "80"}};
const char* const k_factors[] = {"1", "1.333333"};
struct Heights {
  const char* lower_m;
  const char* upper_m;
};
const Heights heights[] = {{"0", "0"},       {"0", "30"},       {"10", "300"},     {"100", "3000"},
                           {"0", "20000"},   {"1000", "20000"}, {"20000", "20000"}};
// Each height pair runs four tables, one for each decade of distance.
const char* const decades[] = {"1,1,10", "10,10,100", "100,100,1000", "1000,1000,10000"};
constexpr int rows_per_table = 10;
constexpr int tables_per_case = static_cast<int>(std::size(heights) * std::size(decades));

// A field strength more than this far above the one over a perfectly
// conducting plane (|W| above about 3) is not a result of any method here.
constexpr double db_atten_limit = 9.6;

std::string case_input(const char* freq_mhz, int ipol, const Ground& ground, const char* k_factor) {
  std::ostringstream typed;
  typed << "SWEEP\n" << freq_mhz << "\n1\n" << ipol << "\n" << k_factor << "\n"
        << ground.sigma_sm << "\n" << ground.eps_r << "\n";
  bool first = true;
  for (const Heights& h : heights) {
    for (const char* decade : decades) {
      if (!first) typed << "1\n";  // menu: new heights and distances
      first = false;
      typed << h.lower_m << "\n" << h.upper_m << "\n" << decade << "\n";
    }
  }
  typed << "3\n";
  return typed.str();
}

// The screen lines of the output (CR LF line ends).
std::vector<std::string> screen_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(out.substr(start, end - start));
  }
  lines.push_back(out.substr(start));
  return lines;
}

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
    const char* decade = decades[tables % std::size(decades)];
    double d_min = 0, d_step = 0;
    std::sscanf(decade, "%lf,%lf", &d_min, &d_step);
    const std::string table_name = name + ", table " + std::to_string(tables + 1) + " (" + decade + ")";
    for (int r = 0; r < rows_per_table; ++r) {
      ASSERT_LT(i + 1 + r, lines.size()) << table_name;
      check_row(lines[i + 1 + r], d_min + r * d_step, freq_mhz, table_name);
    }
    EXPECT_EQ(lines[i + 1 + rows_per_table], "") << table_name << ": more rows than the range holds";
    ++tables;
  }
  EXPECT_EQ(tables, tables_per_case) << name;
}

TEST(RangeSweep, EveryCaseOfTheStatedRangePrintsCompleteTables) {
  for (const char* freq_mhz : frequencies_mhz) {
    for (int ipol = 1; ipol <= 2; ++ipol) {
      for (const Ground& ground : grounds) {
        for (const char* k_factor : k_factors) {
          const std::string name = std::string(freq_mhz) + " MHz, " + (ipol == 1 ? "vertical" : "horizontal") +
                                   ", " + ground.name + ", k " + k_factor;
          const auto result = run_program_process(case_input(freq_mhz, ipol, ground, k_factor));
          EXPECT_EQ(result.status, 0) << name << "\n" << result.err;
          EXPECT_EQ(result.err, "") << name;
          if (result.status != 0) continue;
          check_tables(result.out, std::stod(freq_mhz), name);
        }
      }
    }
  }
}

}  // namespace
}  // namespace terra
