// Cost of one formatted table row: the four field conversions and the record.
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>

#include "null_output.hpp"
#include "terra/case/table.hpp"
#include "terra/console/console.hpp"
#include "terra/console/fields.hpp"
#include "terra/console/format.hpp"

namespace {

using namespace terra::console;

using terra::table_record;
using terra::table_row;

// Rows of the table's layout written by a console to a null stream, one a
// distance, the values moving as a table's do.
template <class WriteRow>
void time_rows(benchmark::State& state, WriteRow write_row) {
  terra::bench::NullBuffer null;
  std::ostream out(&null);
  std::istringstream in;
  Console console(in, out, false);
  float d_km = 1.0f;
  for (auto _ : state) {
    write_row(console, d_km, 69.54321f - d_km * 1e-3f, 86.4567f + d_km * 1e-3f, 72.4512f);
    d_km += 1.0f;
  }
}

// A row through the general format engine.
void BM_TableRow(benchmark::State& state) {
  time_rows(state, [](Console& console, float d, float e, float tl, float fs) {
    console.write(table_row, {d, e, tl, fs});
  });
}
BENCHMARK(BM_TableRow);

// The same row as the table writes it: a fixed record built in place.
void BM_TableRowInPlace(benchmark::State& state) {
  time_rows(state, [&](Console& console, float d, float e, float tl, float fs) {
    console.write_fixed<table_record>({d, e, tl, fs});
  });
}
BENCHMARK(BM_TableRowInPlace);

void BM_FixedField(benchmark::State& state) {
  std::string out;
  float v = 12.345678f;
  for (auto _ : state) {
    out.clear();
    append_fixed(out, v, 9, 2);
    benchmark::DoNotOptimize(out.data());
    v += 0.001f;
  }
}
BENCHMARK(BM_FixedField);

}  // namespace
