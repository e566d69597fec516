// The program at a terminal (a pseudo-terminal): each press of the
// end-of-file key is used once, and a terminal that goes away ends the run
// at any prompt instead of leaving it to repeat for ever.
#include <gtest/gtest.h>

#include <string>

#include "support/terminal_process.hpp"

namespace terra {
namespace {

using testing::run_at_terminal;

const std::string eof_key = "\x04";
const std::string stop = "Stop - Program terminated.\r\n";

TEST(Terminal, EachEndOfFileKeyIsUsedOnce) {
  struct Row {
    const char* name;
    std::string typed;
    std::string header;  // part of the report header the answers give
    std::string prompt;  // a prompt and how often it is shown
    std::size_t shown;
  } rows[] = {
      // 5 and the key end the power's line; the second key is the end of
      // input at the power prompt, used up there: the polarisation prompt
      // waits for its own answer, 2.
      {"an answer ended by the key, then the key", "T\n/\n5" + eof_key + eof_key + "2\n/\n/\n/\n/\n/\n/\n3\n",
       "HORIZONTAL POLARIZATION.   ERP =   5.00 KW", "FOR HORIZONTAL POLARIZATION-ENTER 2. [1]", 1},
      // A refused frequency, then the key: at a terminal the prompt is
      // shown again and waits for the next answer.
      {"the key after a refused answer", "T\n0\n" + eof_key + "20\n/\n/\n/\n/\n/\n/\n/\n/\n3\n",
       "FREQUENCY =  20.000 MHZ", "ENTER RADIO FREQUENCY IN MHZ. [    .000]", 2},
  };
  for (const auto& row : rows) {
    const auto result = run_at_terminal({.typed = row.typed});
    EXPECT_FALSE(result.process.timed_out) << row.name;
    EXPECT_EQ(result.process.status, 0) << row.name << "\n" << result.process.err;
    EXPECT_NE(result.process.out.find(row.header), std::string::npos) << row.name << "\n" << result.process.out;
    EXPECT_EQ(testing::occurrences(result.process.out, row.prompt), row.shown) << row.name;
  }
}

// The terminal goes away while a prompt holds a refused value, which the
// prompt would otherwise ask for again and again. A read waiting at the
// hang-up fails: the fatal input error. Reads made after it meet an end of
// file at once, every time: the run stops normally. Either way, within a second.
TEST(Terminal, ATerminalThatGoesAwayEndsTheRun) {
  const std::string read_failed =
      "\r\nFatal input error: a read from the console (standard input) failed: Input/output error.\r\n";
  struct Row {
    const char* name;
    std::string typed;
    std::string repeated_prompt;
    bool stopped_at_hang_up;
    int status;
    std::string err;
  } rows[] = {
      {"distances, reads after the hang-up", "T\n/\n/\n/\n/\n/\n/\n/\n/\n0,10,100\n",
       "ENTER DISTANCE MIN, INCREMENT, MAX--IN KM. [   .0, 10.0, 100.0]\r\n", true, 0, ""},
      {"frequency, reads after the hang-up", "T\n-3\n", "ENTER RADIO FREQUENCY IN MHZ. [  -3.000]\r\n", true, 0,
       ""},
      {"distances, a read waiting at the hang-up", "T\n/\n/\n/\n/\n/\n/\n/\n/\n0,10,100\n",
       "ENTER DISTANCE MIN, INCREMENT, MAX--IN KM. [   .0, 10.0, 100.0]\r\n", false, 1, read_failed},
  };
  for (const auto& row : rows) {
    const auto result = run_at_terminal({.typed = row.typed,
                                         .hang_up_when_shown = row.repeated_prompt,
                                         .stopped_at_hang_up = row.stopped_at_hang_up});
    ASSERT_TRUE(result.hung_up) << row.name << "\n" << result.process.out;
    EXPECT_FALSE(result.process.timed_out) << row.name;
    EXPECT_LT(result.ran_after_hang_up, std::chrono::seconds(1)) << row.name;
    EXPECT_EQ(result.process.status, row.status) << row.name << "\n" << result.process.err;
    EXPECT_EQ(result.process.err, row.err) << row.name;
    const std::string end = row.status == 0 ? stop : "";
    EXPECT_TRUE(result.process.out.ends_with(row.repeated_prompt + end)) << row.name << "\n" << result.process.out;
  }
}

}  // namespace
}  // namespace terra
