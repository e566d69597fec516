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

// The identifier as the report header shows it: a byte-order mark that
// starts the input is dropped, the cut at 20 bytes leaves a UTF-8 character
// out whole rather than split, and control characters (an escape sequence
// that would clear the screen, a bell, DEL) are shown as blanks.
TEST(SilentSurprises, TheIdentifierIsShownAsPlainText) {
  struct Row {
    const char* name;
    std::string typed;
    std::string shown;  // the identifier field of 20 bytes
  } rows[] = {
      {"byte-order mark", "\xEF\xBB\xBFSEA PATH", "SEA PATH            "},
      {"a mark elsewhere is text", "SEA\xEF\xBB\xBF", "SEA\xEF\xBB\xBF              "},
      {"a character across the cut", "NINETEEN CHARACTERS\xC3\xA9", "NINETEEN CHARACTERS "},
      {"a character ending at the cut", "EIGHTEEN CHARACTER\xC3\xA9X", "EIGHTEEN CHARACTER\xC3\xA9"},
      {"a mark, then a character across the cut", "\xEF\xBB\xBF\xE2\x9C\x93 MONTR\xC3\xA9" "AL \xE2\x80\x94 Z\xC3\xBC" "RICH",
       "\xE2\x9C\x93 MONTR\xC3\xA9" "AL \xE2\x80\x94 Z "},
      {"escape sequences, bell and DEL", "\x1B[2J\x1B]0;owned\x07X\x7F", " [2J ]0;owned X     "},
  };
  for (const Row& row : rows) {
    const auto result = run_program_process(row.typed + "\n/\n/\n/\n/\n/\n/\n/\n/\n/\n3\n");
    EXPECT_EQ(result.status, 0) << row.name;
    EXPECT_NE(result.out.find("HALO CALCULATION FOR " + row.shown + "\r\n"), std::string::npos) << row.name;
  }
}

}  // namespace
}  // namespace terra
