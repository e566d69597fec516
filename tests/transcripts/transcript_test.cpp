#include <gtest/gtest.h>

#include <string>

#include "support/scripted_run.hpp"
#include "support/transcript_files.hpp"

namespace terra {
namespace {

TEST(Transcript, ScriptedSessionsReproduceTheirOutputExactly) {
  struct Row {
    const char* name;
    int status;
  } rows[] = {
      // The start-up case, "/" to every prompt: ten rows from 10 to 100 km
      // (methods 3 then 5); "/" at the first menu repeats 2, a new case, whose
      // identifier meets the end of input: the fatal input error.
      {"startup_defaults", 1},
      // Heights passes after method 5 was used: the mode roots are kept, the
      // mode factors rebuilt for the new heights and the new distances.
      {"heights_again", 0},
      // Distance ranges: ten steps of 0.1 accumulate in single precision to
      // just above 1.0, so 0.1 to 1.0 has nine rows; a maximum of 95 gives
      // nine rows; a maximum below the minimum one row; the answer 4 stops.
      {"distance_ranges", 0},
      // Menu answers: a read error shows the menu again; 0, -5 and "/" (the
      // previous answer) give a heights-and-distances pass; 2 a new case; 99 stops.
      {"menu_outcomes", 0},
      // End of input at the menu stops the program.
      {"end_at_menu", 0},
      // Repeated prompts and list-directed forms: a long identifier, a read
      // error, null values, a repeat count, empty lines, rejected values shown.
      {"validation", 0},
  };
  for (const Row& row : rows) {
    const auto transcript = testing::run_whole_program(testing::transcript_file(std::string(row.name) + ".in"));
    EXPECT_EQ(transcript.output, testing::transcript_file(std::string(row.name) + ".out")) << row.name;
    EXPECT_EQ(transcript.status, row.status) << row.name;
  }
}

}  // namespace
}  // namespace terra
