// Horizontal polarisation over sea with low antennas at 1 MHz and below:
// |W| is 1e-5 to 1e-8, down to the rounding level of the two unit-size rays
// of method 2's elevated path. A row is computed again in extended precision
// where the rays' rounding (4 roundings of each of two terms of modulus about
// 1, halved: 2.4e-7) can exceed 1 % of |W|, so below |W| of about 2.4e-5,
// and every row must lie within 1 dB of the exact value of the smooth-sphere
// theory (tests/data/exact_w_bands.csv; the plane model's own error there is
// up to 0.22 dB; single precision was up to 7 dB off).
#include <gtest/gtest.h>

#include <cmath>

#include "support/reference_cases.hpp"

namespace terra {
namespace {

using testing::ReferenceCase;

constexpr double band_tolerance_db = 1.0;

TEST(Method2Band, ExtendedPathWithinOneDecibelOfTheExactValue) {
  int band_rows = 0;
  for (const ReferenceCase& r : testing::load_reference_cases("exact_w_bands.csv", 181)) {
    const testing::DistanceResult got = testing::compute_reference_case(r);
    if (got.method_code != 2) continue;
    ++band_rows;
    const double db_atten = 20 * std::log10(std::hypot(got.w.re, got.w.im));
    EXPECT_EQ(got.extended_path, std::hypot(r.w_re, r.w_im) < 2.4e-5) << r.name();
    EXPECT_NEAR(db_atten, r.db_atten, band_tolerance_db) << r.name();
  }
  EXPECT_EQ(band_rows, 19);
}

}  // namespace
}  // namespace terra
