// The engine gives the console's rows: every table of every scripted session
// of the transcript tests and of the range sweep, computed by the engine and
// written through the console's row format, is the console program's table,
// byte for byte, diagnostic lines included.
#include <gtest/gtest.h>

#include <string>

#include "support/engine_replay.hpp"
#include "support/program_process.hpp"
#include "support/range_sweep.hpp"
#include "support/scripted_run.hpp"
#include "support/transcript_files.hpp"

namespace terra::testing {
namespace {

void expect_same_tables(const std::string& output, const std::string& typed, const std::string& name,
                        std::size_t expected_tables) {
  const std::vector<TableLines> console = console_tables(output);
  const std::vector<TableLines> engine = engine_tables(typed);
  ASSERT_EQ(console.size(), expected_tables) << name;
  ASSERT_EQ(engine.size(), console.size()) << name;
  for (std::size_t t = 0; t < console.size(); ++t) {
    EXPECT_FALSE(console[t].empty()) << name << ", table " << t + 1;
    EXPECT_EQ(engine[t], console[t]) << name << ", table " << t + 1;
  }
}

TEST(EngineRows, EveryTranscriptSessionGivesTheConsolesTables) {
  struct Session {
    const char* name;
    std::size_t tables;
  } sessions[] = {{"startup_defaults", 1}, {"heights_again", 3}, {"distance_ranges", 3},
                  {"menu_outcomes", 5},    {"end_at_menu", 1},   {"validation", 1}};
  for (const Session& s : sessions) {
    const std::string typed = transcript_file(std::string(s.name) + ".in");
    expect_same_tables(run_whole_program(typed).output, typed, s.name, s.tables);
  }
}

// Sessions that end a table early or write lines of their own, run as processes so that the program's
// hardware trap stops them: the engine's table ends at the same distance
// with the same rows and lines before it.
TEST(EngineRows, TablesEndedByAFaultOrAStopEndAtTheConsolesDistance) {
  struct Session {
    const char* name;
    const char* typed;
  } sessions[] = {
      // The start-up case: an overflow at 5e10 km.
      {"overflow", "X\n/\n/\n/\n/\n/\n/\n/\n/\n1e10,1e10,1e11\n3\n"},
      // 1000 km + 0.00001 km rounds back to 1000 km: one row and the line that says so.
      {"distance stalls", "T\n/\n/\n/\n/\n/\n/\n/\n/\n1000,0.00001,1001\n3\n"},
      // A higher antenna at 10 km over a poor ground at 0.65 MHz: the residue
      // series' line above the row of the distance where it does not converge.
      {"series does not converge", "X\n0.6477\n1\n1\n1\n0.3084\n66.79\n0\n10000\n1,7,300\n3\n"},
      // Antennas at 1000 m and 1000.01 m: the root finder's line above every row.
      {"root not bracketed", "NEAR EQUAL\n30\n1\n1\n1\n5\n70\n1000\n1000.01\n15,5,25\n3\n"},
  };
  for (const Session& s : sessions) {
    expect_same_tables(run_program_process(s.typed).out, s.typed, s.name, 1);
  }
}

TEST(EngineRows, EveryCaseOfTheRangeSweepGivesTheConsolesTables) {
  for (const SweepCase& c : sweep_cases()) {
    expect_same_tables(run_whole_program(c.typed).output, c.typed, c.name,
                       static_cast<std::size_t>(sweep_tables_per_case));
  }
}

}  // namespace
}  // namespace terra::testing
