// The bands beyond and just inside the line of sight of high antennas where
// the residue series cancels by up to 1e5 and the contour sums lose their
// significance: every row that methods 5 and 6 compute must lie within 0.2 dB
// of the exact value of the smooth-sphere theory (tests/data/horizon_w.csv,
// tests/data/exact_w_bands.csv).
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/reference_cases.hpp"

namespace terra {
namespace {

using testing::ReferenceCase;

constexpr double band_tolerance_db = 0.2;

struct BandFile {
  const char* name;
  std::size_t rows;
};

TEST(HorizonBand, EveryDiffractionRowWithinTwoTenthsOfADecibelOfTheExactValue) {
  for (const BandFile& file : {BandFile{"horizon_w.csv", 84}, BandFile{"exact_w_bands.csv", 181}}) {
    int rows = 0, extended_rows = 0;
    for (const ReferenceCase& r : testing::load_reference_cases(file.name, file.rows)) {
      const testing::DistanceResult got = testing::compute_reference_case(r);
      if (got.method_code != 5 && got.method_code != 6) continue;  // the flat-earth band has tests of its own
      ++rows;
      const double db_atten = 20 * std::log10(std::hypot(got.w.re, got.w.im));
      EXPECT_NEAR(db_atten, r.db_atten, band_tolerance_db) << r.name() << " method " << got.method_code;
      if (got.extended_path) ++extended_rows;
    }
    // The rows of the heaviest cancellation take the extended path.
    EXPECT_GT(rows, 0) << file.name;
    EXPECT_GT(extended_rows, 0) << file.name;
  }
}

}  // namespace
}  // namespace terra
