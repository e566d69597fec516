// Answers the dialog refuses, as a process: a refused frequency or power
// repeats its prompt like every other checked value, and an input that ends
// while a refused value is stored ends the run with the normal stop instead
// of computing with it.
#include <gtest/gtest.h>

#include <string>

#include "support/program_process.hpp"

namespace terra {
namespace {

using testing::run_program_process;

const std::string stop = "Stop - Program terminated.\r\n";

TEST(RejectedAnswers, FrequencyOrPowerOfZeroOrBelowRepeatsItsPrompt) {
  struct Row {
    const char* name;
    std::string typed;
    std::string prompt;  // as shown after the refused answer, its empty line first
  } rows[] = {
      {"frequency 0", "T\n0\n10\n/\n", "\r\nENTER RADIO FREQUENCY IN MHZ. [    .000]\r\n"},
      {"frequency -1", "T\n-1\n10\n/\n", "\r\nENTER RADIO FREQUENCY IN MHZ. [  -1.000]\r\n"},
      {"power 0", "T\n/\n0\n1\n", "ENTER EFFECTIVE RADIATED POWER, IN KW. [    .00]\r\n"},
      {"power -5", "T\n/\n-5\n1\n", "ENTER EFFECTIVE RADIATED POWER, IN KW. [  -5.00]\r\n"},
  };
  const std::string rest = "/\n/\n/\n/\n/\n/\n/\n3\n";
  const auto plain = run_program_process("T\n/\n/\n" + rest);
  ASSERT_EQ(plain.status, 0);
  for (const Row& row : rows) {
    const auto result = run_program_process(row.typed + rest);
    EXPECT_EQ(result.status, 0) << row.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << row.name;
    // The refused value shows once, in the repeated prompt; the table is the start-up case's.
    EXPECT_EQ(testing::occurrences(result.out, row.prompt), 1u) << row.name << "\n" << result.out;
    EXPECT_EQ(result.out.size(), plain.out.size() + row.prompt.size()) << row.name;
    EXPECT_TRUE(result.out.ends_with(plain.out.substr(plain.out.find("HALO CALCULATION")))) << row.name;
  }
}

// The input ends right after each kind of refused answer: the prompt shows
// the refused value once more, then the normal stop; no table is computed.
TEST(RejectedAnswers, EndOfInputAfterARefusedValueStops) {
  struct Row {
    const char* name;
    std::string typed;
    std::string last_prompt;
  } rows[] = {
      {"frequency", "T\n0\n", "ENTER RADIO FREQUENCY IN MHZ. [    .000]"},
      {"power", "T\n/\n-1\n", "ENTER EFFECTIVE RADIATED POWER, IN KW. [  -1.00]"},
      {"polarisation", "T\n/\n/\n3\n", "FOR HORIZONTAL POLARIZATION-ENTER 2. [3]"},
      {"radius factor", "T\n/\n/\n/\n0\n", "ENTER (EFFECTIVE EARTH RADIUS)/(EARTH RADIUS).      [ .000]"},
      {"conductivity", "T\n/\n/\n/\n/\n-.5\n", "ENTER GROUND CONDUCTIVITY IN S/M. [-.5000]"},
      {"permittivity", "T\n/\n/\n/\n/\n/\n-1\n", "ENTER GROUND DIELECTRIC CONSTANT RELATIVE TO FREE SPACE.  [-1.0]"},
      {"lower height", "T\n/\n/\n/\n/\n/\n/\n-1\n", "ENTER LOWER ANTENNA HEIGHT IN METERS. [   -1.0]"},
      {"higher height below the lower", "T\n/\n/\n/\n/\n/\n/\n200\n100\n",
       "ENTER HIGHER ANTENNA HEIGHT IN METERS. [  100.0]"},
      // A second pass raises the lower antenna above the higher one kept
      // from the first, and the input ends at the higher-height prompt.
      {"higher height kept from the last pass", "T\n/\n/\n/\n/\n/\n/\n0\n100\n10,10,20\n1\n200\n",
       "ENTER HIGHER ANTENNA HEIGHT IN METERS. [  100.0]"},
      {"distances", "T\n/\n/\n/\n/\n/\n/\n/\n/\n0,10,100\n",
       "ENTER DISTANCE MIN, INCREMENT, MAX--IN KM. [   .0, 10.0, 100.0]"},
  };
  for (const Row& row : rows) {
    const auto result = run_program_process(row.typed);
    EXPECT_EQ(result.status, 0) << row.name << "\n" << result.err;
    EXPECT_EQ(result.err, "") << row.name;
    EXPECT_TRUE(result.out.ends_with(row.last_prompt + "\r\n" + stop)) << row.name << "\n" << result.out;
    const std::size_t tables_before = testing::occurrences(row.typed, "10,10,20");
    EXPECT_EQ(testing::occurrences(result.out, "HALO CALCULATION"), tables_before) << row.name;
  }
}

}  // namespace
}  // namespace terra
