// Cost of a 10 000-row table through the public engine, from a new case: 1 to
// 10 000 km in steps of 1 km over medium ground (0.01 S/m, permittivity 10),
// vertical, both antennas on the ground, at 1 MHz, 0.1 MHz and 30 MHz (the
// tables of bench/table_*.in). bench/python_table.py compares terra.table with
// these figures.
#include <benchmark/benchmark.h>

#include "terra/terra.hpp"

namespace {

void BM_EngineTable(benchmark::State& state) {
  terra::Case c;
  c.freq_mhz = static_cast<double>(state.range(0)) / 1000.0;
  for (auto _ : state) {
    terra::Engine engine;
    engine.new_case(c);
    const terra::Table table = engine.table(terra::DistanceRange{1.0, 1.0, 10000.0});
    if (table.status != terra::TableStatus::complete || table.rows.size() != 10000) {
      state.SkipWithError("the table is not 10 000 complete rows");
      break;
    }
    benchmark::DoNotOptimize(table.rows.data());
  }
}
BENCHMARK(BM_EngineTable)->ArgName("kHz")->Arg(1000)->Arg(100)->Arg(30000)->Unit(benchmark::kMillisecond);

}  // namespace
