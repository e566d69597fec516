#pragma once

#include <iterator>
#include <string>
#include <vector>

namespace terra::testing {

// A sweep of the range the banner states: frequencies from 0.03 to 30 MHz,
// both polarisations, grounds from dry land to sea water, effective-radius
// factors 1 and 4/3, antenna heights from 0 to 20 km and distances from 1 to
// 10 000 km. Each case is one session: a new case, then for each height pair
// four tables, one for each decade of distance, then the answer 3.
struct SweepCase {
  std::string name;
  double freq_mhz;
  std::string typed;  // the session's standard input
};
std::vector<SweepCase> sweep_cases();

// The distances of each table of a case, in the order of the tables.
struct Decade {
  double d_min_km, d_step_km;
};
inline constexpr Decade sweep_decades[] = {{1, 1}, {10, 10}, {100, 100}, {1000, 1000}};
inline constexpr int sweep_rows_per_table = 10;
inline constexpr int sweep_height_pairs = 7;
inline constexpr int sweep_tables_per_case = sweep_height_pairs * static_cast<int>(std::size(sweep_decades));

}  // namespace terra::testing
