// What the program does on its own initiative gets a word on the screen.
#include <gtest/gtest.h>

#include <string>

#include "support/program_process.hpp"
#include "support/table_rows.hpp"

namespace terra {
namespace {

using testing::run_program_process;

// 1000 km + 0.00001 km rounds back to 1000 km in single precision: the table
// ends after its first row (its free-space loss 112.45 dB last), with a line
// that says why and where.
TEST(SilentSurprises, ADistanceThatStopsAdvancingEndsTheTableWithAWord) {
  const auto result = run_program_process("T\n/\n/\n/\n/\n/\n/\n/\n/\n1000,0.00001,1001\n3\n");
  EXPECT_EQ(result.status, 0);
  EXPECT_EQ(result.err, "");
  EXPECT_EQ(testing::table_rows(result.out).size(), 1u);
  const std::string last_row_and_word =
      "112.45\r\nTHE INCREMENT NO LONGER ADVANCES THE DISTANCE BEYOND  1000.00 KM: THE TABLE ENDS THERE.\r\n"
      "\r\nTO CHANGE ANTENNA HEIGHTS";
  EXPECT_NE(result.out.find(last_row_and_word), std::string::npos) << result.out;
}

}  // namespace
}  // namespace terra
