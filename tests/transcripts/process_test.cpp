#include <gtest/gtest.h>

#include "support/program_process.hpp"

namespace terra {
namespace {

using testing::run_program_process;

// The program as a user's shell runs it: exit statuses and what reaches each stream.
TEST(ProgramProcess, ArithmeticFaultComesAfterAllOutputSoFar) {
  // 1e-40 MHz: the ground's conductivity term 18000 sigma / f overflows.
  const auto result = run_program_process("T\n1e-40\n/\n/\n/\n/\n/\n");
  EXPECT_EQ(result.status, 3);
  EXPECT_NE(result.err.find("overflow"), std::string::npos) << result.err;
  // Every prompt up to the permittivity was written before the fault.
  EXPECT_NE(result.out.find("ENTER GROUND DIELECTRIC CONSTANT RELATIVE TO FREE SPACE.  [10.0]\r\n"), std::string::npos)
      << result.out;
}

TEST(ProgramProcess, EndOfInputAtTheCaseIdentifierIsFatal) {
  const auto result = run_program_process("");
  EXPECT_EQ(result.status, 1);
  EXPECT_NE(result.out.find("ENTER CASE ID (<21 CHAR.)"), std::string::npos);
  EXPECT_NE(result.err.find("end of file"), std::string::npos) << result.err;
}

TEST(ProgramProcess, StopAtTheDistancePromptWhenTheInputHasEnded) {
  const auto result = run_program_process("T\n/\n/\n/\n/\n/\n/\n/\n/\n-1\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  const std::string stop = "\r\nStop - Program terminated.\r\n";
  ASSERT_GE(result.out.size(), stop.size());
  EXPECT_EQ(result.out.substr(result.out.size() - stop.size()), stop);
}

}  // namespace
}  // namespace terra
