// Cost of a 10 000-row table through the public engine, from a new case: 1 to
// 10 000 km in steps of 1 km over medium ground (0.01 S/m, permittivity 10),
// vertical, both antennas on the ground, at 1 MHz, 0.1 MHz and 30 MHz (the
// tables of bench/table_*.in). bench/python_table.py compares terra.table with
// these figures. And a typical mixed path: 1 MHz, 0 / 300 m, 10 km of land,
// 90 km of sea and 100 km of land, 1 to 200 km in steps of 1 km, in each
// accuracy (arg 0 standard, 1 exact).
#include <benchmark/benchmark.h>

#include "terra/grounds.hpp"
#include "terra/mixed_path.hpp"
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

void BM_MixedPath(benchmark::State& state) {
  terra::Case c;
  c.freq_mhz = 1;
  c.h_upper_m = 300;
  const terra::Ground land = *terra::find_ground("land"), sea = *terra::find_ground("sea");
  const terra::PathSection path[] = {
      {land.sigma_sm, land.eps_r, 10}, {sea.sigma_sm, sea.eps_r, 90}, {land.sigma_sm, land.eps_r, 100}};
  const auto accuracy = state.range(0) == 0 ? terra::Accuracy::standard : terra::Accuracy::exact;
  for (auto _ : state) {
    terra::Engine engine;
    const terra::MixedPathTable table =
        terra::mixed_path_table(engine, c, path, terra::DistanceRange{1.0, 1.0, 200.0}, {}, accuracy);
    if (table.status != terra::TableStatus::complete || table.rows.size() != 200) {
      state.SkipWithError("the mixed path is not 200 complete rows");
      break;
    }
    benchmark::DoNotOptimize(table.rows.data());
  }
}
BENCHMARK(BM_MixedPath)->ArgName("exact")->Arg(0)->Arg(1)->Unit(benchmark::kMillisecond);

}  // namespace
