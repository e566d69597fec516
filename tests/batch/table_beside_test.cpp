// A table computed beside its writing is the table computed in line: the
// same rows in the same order and the same end, for a table longer than
// the batches handed over, rows with diagnostic lines, exact rows, a table
// that faults, and one refused; a receiver that throws stops the computing
// and its exception comes out.
#include <gtest/gtest.h>

#include <algorithm>
#include <stdexcept>
#include <vector>

#include "batch/compute/table_beside.hpp"
#include "support/engine_cases.hpp"

namespace terra::batch {
namespace {

struct Taken {
  std::vector<Row> rows;
  TableEnd end;
};

Taken in_line(const Case& c, const DistanceRange& range, Accuracy accuracy = Accuracy::standard) {
  Engine engine;
  engine.new_case(c);
  Taken taken;
  taken.end = engine.table(range, [&](Row&& row) { taken.rows.push_back(std::move(row)); }, accuracy);
  return taken;
}

Taken beside(Engine& engine, const DistanceRange& range, Accuracy accuracy = Accuracy::standard) {
  Taken taken;
  taken.end = table_beside(engine, range, [&](Row&& row) { taken.rows.push_back(std::move(row)); }, accuracy);
  return taken;
}

TEST(TableBeside, GivesTheRowsAndTheEndOfTheTableInLine) {
  struct Example {
    const char* name;
    Case c;
    DistanceRange range;
    Accuracy accuracy = Accuracy::standard;
    bool rows_with_details = false;  // diagnostic lines or an exact estimate
  } examples[] = {
      {"ten thousand rows, 1 MHz", Case{.freq_mhz = 1, .k_factor = 1.333333}, DistanceRange{1, 1, 10000}},
      {"diagnostic lines", testing::series_lines_case(), DistanceRange{1, 1, 1000}, Accuracy::standard, true},
      {"exact", Case{.freq_mhz = 1}, DistanceRange{100, 50, 1500}, Accuracy::exact, true},
      {"fault at 4.5e10 km", Case{}, DistanceRange{1e8, 1e8, 1e11}},
      {"distance stalls", Case{}, DistanceRange{1000, 0.00001, 1001}},
  };
  for (const Example& e : examples) {
    const Taken expected = in_line(e.c, e.range, e.accuracy);
    Engine engine;
    engine.new_case(e.c);
    const Taken got = beside(engine, e.range, e.accuracy);
    EXPECT_TRUE(got.rows == expected.rows) << e.name;
    EXPECT_EQ(std::ranges::any_of(got.rows, [](const Row& row) { return !row.diagnostics.empty() || row.exact; }),
              e.rows_with_details)
        << e.name;
    EXPECT_TRUE(got.end == expected.end) << e.name;
  }
  Engine engine;
  EXPECT_THROW(beside(engine, DistanceRange{1, -1, 10}), InvalidInput);
}

TEST(TableBeside, AReceiverThatThrowsStopsTheTable) {
  Engine engine;
  engine.new_case(Case{.freq_mhz = 1});
  std::size_t taken = 0;
  EXPECT_THROW(table_beside(
                   engine, DistanceRange{1, 1, 10000},
                   [&](Row&&) {
                     if (++taken == 3000) throw std::runtime_error("write failed");
                   },
                   Accuracy::standard),
               std::runtime_error);
  EXPECT_EQ(taken, 3000u);
  // The engine goes on as after a fault.
  const DistanceRange short_range{100, 100, 1000};
  EXPECT_TRUE(beside(engine, short_range).rows == in_line(Case{.freq_mhz = 1}, short_range).rows);
}

}  // namespace
}  // namespace terra::batch
