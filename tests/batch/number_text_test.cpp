// The batch's number text against the console: every value of every table
// of the transcript sessions and of the range sweep, written as the batch
// writes it and read back as a single-precision value, gives the console's
// printed table when the console's fields round it.
#include <gtest/gtest.h>

#include <charconv>
#include <optional>
#include <string>
#include <vector>

#include "batch/output/number_text.hpp"
#include "support/engine_replay.hpp"
#include "support/range_sweep.hpp"
#include "support/scripted_run.hpp"
#include "support/transcript_files.hpp"

namespace terra::testing {
namespace {

double read_back(double value) {
  std::string text;
  batch::append_shortest(text, value);
  float back = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return back;
}

std::optional<double> read_back(const std::optional<double>& value) {
  if (value) return read_back(*value);
  return std::nullopt;
}

// The table with every printed value replaced by its text read back.
Table read_back(Table table) {
  for (Row& row : table.rows) {
    row.d_km = read_back(row.d_km);
    row.e_dbu = read_back(row.e_dbu);
    row.tx_loss_db = read_back(row.tx_loss_db);
    row.fs_loss_db = read_back(row.fs_loss_db);
  }
  return table;
}

void expect_console_text(const std::string& typed, const std::string& name) {
  const std::vector<TableLines> console = console_tables(run_whole_program(typed).output);
  const std::vector<Table> engine = engine_session(typed);
  ASSERT_EQ(engine.size(), console.size()) << name;
  for (std::size_t t = 0; t < engine.size(); ++t)
    EXPECT_EQ(table_lines(read_back(engine[t])), console[t]) << name << ", table " << t + 1;
}

TEST(BatchNumberText, ReadBackGivesTheConsolesTextInEveryTranscriptAndSweepTable) {
  for (const char* name :
       {"startup_defaults", "heights_again", "distance_ranges", "menu_outcomes", "end_at_menu", "validation"}) {
    expect_console_text(transcript_file(std::string(name) + ".in"), name);
  }
  for (const SweepCase& c : sweep_cases()) expect_console_text(c.typed, c.name);
}

}  // namespace
}  // namespace terra::testing
