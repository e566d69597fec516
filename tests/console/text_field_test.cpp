/*
 * Pins how text_field fits one console line into a field of fixed width. Short text is padded with
 * blanks, long text is cut, and each control character becomes one blank. The width counts bytes,
 * and a UTF-8 character that the cut would split is left out whole, with blanks in its place.
 * Bytes that form no complete character are cut one by one.
 */
#include "terra/console/text_field.hpp"

#include <gtest/gtest.h>

#include <string>

namespace terra::console {
namespace {

using namespace std::string_literals;

TEST(TextField, CutsWholeCharactersAndBlanksControls) {
  struct Row {
    const char* name;
    // A std::string keeps its own length, so the row with a NUL goes on past it.
    std::string line;
    std::string field;  // of width 6
  } rows[] = {
      {"short, padded", "AB", "AB    "},
      {"exact width", "ABCDEF", "ABCDEF"},
      {"longer, cut", "ABCDEFGH", "ABCDEF"},
      {"two-byte character ending at the cut", "ABCD\xC3\xA9X", "ABCD\xC3\xA9"},
      {"two-byte character across the cut", "ABCDE\xC3\xA9", "ABCDE "},
      {"three-byte character across the cut, one byte in", "ABCDE\xE2\x9C\x93", "ABCDE "},
      {"three-byte character across the cut, two bytes in", "ABCD\xE2\x9C\x93", "ABCD  "},
      {"four-byte character across the cut", "ABC\xF0\x9F\x93\xA1", "ABC   "},
      {"stray continuation bytes: not a character, cut as bytes", "ABCDE\x80\x80", "ABCDE\x80"},
      {"a lead byte without its continuations", "ABCDE\xE2X", "ABCDE\xE2"},
      {"a sequence broken before the cut", "ABCD\xE2X\x93", "ABCD\xE2X"},
      {"a character cut short by the end of the line", "ABCDE\xE2\x9C", "ABCDE\xE2"},
      {"escape sequence", "\x1B[2J!", " [2J! "},
      {"NUL, tab, bell, DEL", "A\0B\tC\a\x7F"s, "A B C "},
      {"empty", "", "      "},
  };
  for (const Row& row : rows) EXPECT_EQ(text_field(row.line, 6), row.field) << row.name;
}

}  // namespace
}  // namespace terra::console
