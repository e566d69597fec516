// Cost of a 10 000-row exact table through the public engine, from a new
// case (roots, height gains and integrand values included): 1 to 10 000 km
// in steps of 1 km at 1 MHz over medium ground (0.01 S/m, permittivity 10),
// vertical, both antennas on the ground; and antennas of 10 and 20 km at
// 30 MHz over the same ground, from 300 km (where (h_lower + h_upper)/d
// reaches 0.1, the edge of the theory's domain) to 10 000 km in 10 000 rows.
#include <benchmark/benchmark.h>

#include "terra/terra.hpp"

namespace {

void exact_table(benchmark::State& state, terra::Case c, terra::DistanceRange range) {
  for (auto _ : state) {
    terra::Engine engine;
    engine.new_case(c);
    const terra::Table table = engine.table(range, terra::Accuracy::exact);
    if (table.status != terra::TableStatus::complete || table.rows.size() != 10000) {
      state.SkipWithError("the table is not 10 000 complete rows");
      break;
    }
    for (const terra::Row& row : table.rows) {
      if (row.exact->within_domain && row.exact->relative_error > 1e-10) {
        state.SkipWithError("a row within the domain misses its accuracy");
        return;
      }
    }
    benchmark::DoNotOptimize(table.rows.data());
  }
}

terra::Case medium_ground(double freq_mhz, double h_lower_m, double h_upper_m) {
  terra::Case c;
  c.freq_mhz = freq_mhz;
  c.h_lower_m = h_lower_m;
  c.h_upper_m = h_upper_m;
  return c;
}

BENCHMARK_CAPTURE(exact_table, ground_1mhz, medium_ground(1, 0, 0), terra::DistanceRange{1, 1, 10000})
    ->Unit(benchmark::kMillisecond);
BENCHMARK_CAPTURE(exact_table, high_30mhz, medium_ground(30, 10000, 20000), terra::DistanceRange{300, 0.97, 9999.7})
    ->Unit(benchmark::kMillisecond);

}  // namespace
