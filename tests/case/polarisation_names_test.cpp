/*
 * Checks the conversion between text and polarisation both ways: accepted spellings give a value,
 * each value's name reads back to it, and other text gives no value, or an InvalidInput when
 * passed to unknown_polarisation.
 */
#include "terra/polarisation_names.hpp"

#include <gtest/gtest.h>

#include <string>

namespace terra {
namespace {

TEST(PolarisationNames, TheWordsTheirInitialsAndTheDialogsNumbers) {
  for (const char* v : {"vertical", "VERTICAL", "Vertical", "v", "V", "1"})
    EXPECT_EQ(find_polarisation(v), Polarisation::vertical) << v;
  for (const char* h : {"horizontal", "Horizontal", "h", "H", "2"})
    EXPECT_EQ(find_polarisation(h), Polarisation::horizontal) << h;
  // Blanks are the caller's to strip; no prefix but the initial names one.
  for (const char* other : {"", " v", "v ", "vert", "horiz", "0", "3", "1.0", "circular"})
    EXPECT_FALSE(find_polarisation(other)) << '"' << other << '"';
}

TEST(PolarisationNames, ANameWrittenBackReadsBack) {
  for (const Polarisation p : {Polarisation::vertical, Polarisation::horizontal})
    EXPECT_EQ(find_polarisation(polarisation_name(p)), p) << polarisation_name(p);
  // The round trip above would also hold for names such as "v" or "1", so the full lower-case
  // words are checked separately.
  EXPECT_EQ(polarisation_name(Polarisation::vertical), "vertical");
  EXPECT_EQ(polarisation_name(Polarisation::horizontal), "horizontal");
}

TEST(PolarisationNames, AnotherTextIsRefusedQuotedAsGiven) {
  // The leading blank has to reach the message, which shows the text is quoted untrimmed.
  const InvalidInput refusal = unknown_polarisation(" x");
  EXPECT_EQ(std::string(refusal.what()), "polarisation must be vertical, horizontal, v, h, 1 or 2, got \" x\"");
  EXPECT_EQ(refusal.field(), "polarisation");
}

}  // namespace
}  // namespace terra
