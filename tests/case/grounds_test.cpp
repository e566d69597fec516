/*
 * Checks the lookup of ground constants by name: a table of expected grounds is compared with what
 * find_ground returns, near misses must find nothing, and the refusal of an unknown name must list
 * the grounds in the table's order.
 */
#include "terra/grounds.hpp"

#include <gtest/gtest.h>

#include <set>
#include <string>

namespace terra {
namespace {

// The ground types of the standard ground-wave curves with their constants.
TEST(Grounds, EveryNameHasTheConstantsOfItsCurve) {
  struct Expected {
    std::string_view name;
    double sigma_sm, eps_r;
  };
  const Expected curves[] = {
      {"sea-low", 1, 80},      {"sea", 5, 70},          {"fresh-water", 0.003, 80}, {"land", 0.03, 40},
      {"wet", 0.01, 30},       {"land-3ms", 0.003, 22}, {"medium-dry", 0.001, 15},  {"dry", 0.0003, 7},
      {"very-dry", 0.0001, 3}, {"ice-1c", 3e-5, 3},     {"ice-10c", 1e-5, 3},
  };
  // The loop only looks up the names listed here, so a ground added to the library alone would
  // pass it; the equal counts rule that out.
  ASSERT_EQ(named_grounds().size(), std::size(curves));
  for (const Expected& curve : curves) {
    const auto ground = find_ground(curve.name);
    ASSERT_TRUE(ground) << curve.name;
    EXPECT_EQ(ground->sigma_sm, curve.sigma_sm) << curve.name;
    EXPECT_EQ(ground->eps_r, curve.eps_r) << curve.name;
    EXPECT_FALSE(ground->description.empty()) << curve.name;
  }
}

TEST(Grounds, OnlyExactNamesAreFound) {
  // Case and blanks count, and a prefix is no match: "lan" does not find "land", nor "ice" either
  // of "ice-1c" and "ice-10c".
  for (const std::string_view name : {"", "Sea", "sea ", "lan", "ice", "5"}) EXPECT_FALSE(find_ground(name)) << name;
}

// The refusal that the batch command and the Python module both give.
TEST(Grounds, AnUnknownNameIsRefusedListingTheGrounds) {
  const InvalidInput refusal = unknown_ground("mars");
  EXPECT_EQ(std::string(refusal.what()),
            "unknown ground \"mars\"; the grounds are sea-low, sea, fresh-water, land, wet, land-3ms, medium-dry, "
            "dry, very-dry, ice-1c, ice-10c");
  EXPECT_EQ(refusal.field(), "ground");
}

}  // namespace
}  // namespace terra
