// A table handed over a row at a time is the table that table() returns:
// the same rows in the same order, the same end, whether the table is
// complete, ended by a fault or ends where its distance stops advancing.
#include <gtest/gtest.h>

#include <cfenv>
#include <cmath>
#include <stdexcept>
#include <vector>

#include "support/engine_cases.hpp"
#include "terra/terra.hpp"

namespace terra {
namespace {

struct Streamed {
  std::vector<Row> rows;
  TableEnd end;
};

Streamed streamed(Engine& engine, const DistanceRange& range, Accuracy accuracy = Accuracy::standard) {
  Streamed s;
  s.end = engine.table(range, [&](Row&& row) { s.rows.push_back(std::move(row)); }, accuracy);
  return s;
}

void expect_same(const Table& whole, const Streamed& s, const char* name) {
  EXPECT_TRUE(s.rows == whole.rows) << name;
  EXPECT_EQ(s.end.status, whole.status) << name;
  EXPECT_EQ(s.end.fault, whole.fault) << name;
  EXPECT_EQ(s.end.fault_d_km, whole.fault_d_km) << name;
  EXPECT_EQ(s.end.stop_lines, whole.stop_lines) << name;
}

TEST(EngineStream, GivesTheRowsAndTheEndOfTable) {
  struct Example {
    const char* name;
    Case c;
    DistanceRange range;
    Accuracy accuracy;
  } examples[] = {
      {"start-up case", Case{}, DistanceRange{}, Accuracy::standard},
      {"every method, 1 MHz", Case{.freq_mhz = 1, .h_upper_m = 3000}, DistanceRange{1, 37, 4000}, Accuracy::standard},
      {"diagnostic lines", testing::series_lines_case(), DistanceRange{1, 7, 300}, Accuracy::standard},
      {"fault at 5e10 km", Case{}, testing::overflowing_range, Accuracy::standard},
      {"distance stalls", Case{}, DistanceRange{1000, 0.00001, 1001}, Accuracy::standard},
      {"exact", Case{.freq_mhz = 1}, DistanceRange{100, 300, 1500}, Accuracy::exact},
  };
  for (const Example& e : examples) {
    Engine whole_engine, streaming_engine;
    whole_engine.new_case(e.c);
    streaming_engine.new_case(e.c);
    // Twice: what the first table leaves kept is the second's start.
    for (int pass = 0; pass < 2; ++pass) {
      const Table whole = whole_engine.table(e.range, e.accuracy);
      expect_same(whole, streamed(streaming_engine, e.range, e.accuracy), e.name);
    }
  }
  // A list of distances, a fault among them.
  Engine whole_engine, streaming_engine;
  const std::vector<double> d_km{50, 10, 4e10, 5e10, 300};
  Streamed s;
  s.end = streaming_engine.table(d_km, [&](Row&& row) { s.rows.push_back(std::move(row)); });
  expect_same(whole_engine.table(d_km), s, "list with a fault");
  EXPECT_EQ(s.rows.size(), 3u);
}

// The receiver's own arithmetic is its own: a division by zero in it does not
// end the table, and a throw ends the table and leaves the engine as after a
// fault, computing the next table as a fresh engine does.
TEST(EngineStream, WhatTheReceiverDoesStaysItsOwn) {
  const Case c{.freq_mhz = 1};
  const DistanceRange range{100, 100, 3000};
  Engine fresh;
  fresh.new_case(c);
  const Table expected = fresh.table(range);

  Engine engine;
  engine.new_case(c);
  volatile double zero = 0;
  Streamed s;
  s.end = engine.table(range, [&](Row&& row) {
    EXPECT_TRUE(std::isinf(1.0 / zero));
    s.rows.push_back(std::move(row));
  });
  expect_same(expected, s, "receiver divides by zero");

  int taken = 0;
  EXPECT_THROW(engine.table(range,
                            [&](Row&&) {
                              if (++taken == 12) throw std::runtime_error("receiver gives up");
                            }),
               std::runtime_error);
  EXPECT_EQ(taken, 12);
  EXPECT_TRUE(engine.table(range) == expected);
}

// A watched table is the table itself, its watch called once a row; a throw
// from the watch ends the table, and the engine computes the next as before.
TEST(EngineStream, AWatchSeesEachRowAndMayEndTheTable) {
  Engine engine;
  engine.new_case(Case{.freq_mhz = 1});
  const DistanceRange range{100, 100, 3000};
  const std::vector<double> d_km{50, 10, 71, 300};
  const Table by_range = engine.table(range);
  const Table by_list = engine.table(d_km);
  std::size_t calls = 0;
  const RowWatch count = [&] { ++calls; };
  EXPECT_TRUE(engine.table(range, count) == by_range);
  EXPECT_EQ(calls, by_range.rows.size());
  calls = 0;
  EXPECT_TRUE(engine.table(d_km, count) == by_list);
  EXPECT_EQ(calls, by_list.rows.size());

  calls = 0;
  const RowWatch interrupt = [&] {
    if (++calls == 12) throw std::runtime_error("interrupted");
  };
  EXPECT_THROW(engine.table(range, interrupt), std::runtime_error);
  EXPECT_EQ(calls, 12u);
  EXPECT_TRUE(engine.table(range) == by_range);
}

}  // namespace
}  // namespace terra
