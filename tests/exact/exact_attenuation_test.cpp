#include "terra/exact/exact_attenuation.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/reference_cases.hpp"

namespace terra::exact {
namespace {

using testing::ReferenceCase;

ExactAttenuation attenuation_of(const ReferenceCase& r) {
  ExactAttenuation a(sphere_case(std::stold(r.freq_mhz), r.ipol == "1", std::stold(r.k_factor),
                                 std::stold(r.sigma_sm), std::stold(r.eps_r)));
  a.set_heights(std::stold(r.h_lower_m), std::stold(r.h_upper_m));
  return a;
}

// The shared reference values are good to 1e-12 relative (their series and
// integral agree to that); at a few rows they differ from an mpmath series
// of 400 modes at 30 digits by up to 1e-13, where this module agrees with
// that series to 1e-17. The bands of exact_w_bands.csv state 1e-11.
constexpr Ext shared_reference_accuracy = 1e-12L;
constexpr Ext bands_accuracy = 1e-11L;

// Every row of the reference files (multiple-precision values of the same
// theory with the same constants, each a table of one row) inside the
// theory's domain: within 0.01 dB, and within the row's own error estimate.
// Outside the domain the row is marked and its value finite.
void check_reference_rows(const std::string& file, std::size_t rows, std::size_t rows_in_domain,
                          Ext reference_accuracy = shared_reference_accuracy) {
  std::size_t in_domain = 0;
  for (const ReferenceCase& r : testing::load_reference_cases(file, rows)) {
    ExactAttenuation a = attenuation_of(r);
    const ExactValue v = a.at(std::stold(r.d_km));
    EXPECT_TRUE(std::isfinite(v.w.re) && std::isfinite(v.w.im)) << r.name();
    if (!v.within_domain) continue;
    ++in_domain;
    const CExt reference{r.w_re, r.w_im};
    const Ext difference = abs(v.w - reference) / abs(reference);
    EXPECT_LT(fabsl(20 * log10l(abs(v.w) / abs(reference))), 0.01L) << r.name();
    EXPECT_LE(difference, 10 * v.relative_error + reference_accuracy) << r.name() << ", estimate " << v.relative_error;
    EXPECT_LE(v.relative_error, 1e-10L) << r.name();
  }
  EXPECT_EQ(in_domain, rows_in_domain) << file;
}

TEST(ExactAttenuation, ReferenceCasesWithinTheDomain) { check_reference_rows("reference_w.csv", 158, 126); }

TEST(ExactAttenuation, HorizonBandOfHighAntennas) { check_reference_rows("horizon_w.csv", 84, 84); }

TEST(ExactAttenuation, BandsOfTheStandardMethodsEdges) {
  check_reference_rows("exact_w_bands.csv", 181, 181, bands_accuracy);
}

// Steep short paths (antennas of kilometres at 1 to 6 km), outside the
// theory's domain but inside the stated range, where the residue series
// would need millions of modes: the contour integral's real axis reaches
// past the reflected ray's saddle point far to the left. Every row has a
// value, and its estimate bounds its error against a 45-digit contour
// integral (steep_w.csv, good to far below 1e-25).
TEST(ExactAttenuation, SteepShortPaths) {
  constexpr Ext loosest_estimate = 1e-8L;
  for (const ReferenceCase& r : testing::load_reference_cases("steep_w.csv", 18)) {
    ExactAttenuation a = attenuation_of(r);
    const ExactValue v = a.at(std::stold(r.d_km));
    const CExt reference{r.w_re, r.w_im};
    EXPECT_FALSE(v.within_domain) << r.name();
    EXPECT_EQ(v.representation, Method::contour_integral) << r.name();
    EXPECT_LE(v.relative_error, loosest_estimate) << r.name();
    EXPECT_LE(abs(v.w - reference) / abs(reference), v.relative_error) << r.name();
  }
}

TEST(ExactAttenuation, DomainOfTheTheory) {
  const SphereCase c = sphere_case(1, true, 1, 0.01, 10);  // k = 20.96 per km
  struct Row {
    Ext d_km, h_lower_m, h_upper_m;
    bool within;
  } rows[] = {
      {0.48, 0, 0, true}, {0.47, 0, 0, false},             // k d = 10 at d = 0.4771 km
      {10, 0, 1000, true}, {10, 1, 1000, false},           // (h_lower + h_upper)/d = 0.1 exactly, and above
      {100, 5000, 5000, true}, {99, 5000, 5000, false}};
  for (const Row& r : rows) {
    EXPECT_EQ(within_domain(c, r.d_km, r.h_lower_m, r.h_upper_m), r.within)
        << r.d_km << " km, " << r.h_lower_m << "/" << r.h_upper_m << " m";
  }
}

// Where both representations converge they agree to 1e-12: ground
// antennas, raised antennas within and beyond the line of sight, and high
// antennas just beyond the horizon, where the series sums hundreds of modes.
TEST(ExactAttenuation, SeriesAndIntegralAgree) {
  struct Point {
    double freq_mhz;
    bool vertical;
    double sigma_sm, eps_r, h_lower_m, h_upper_m, d_km;
  } points[] = {
      {1, true, 0.01, 10, 0, 0, 50},          {1, true, 0.01, 10, 0, 0, 200},
      {10, true, 5, 80, 0, 0, 100},           {3, false, 0.001, 4, 0, 0, 100},
      {1, true, 0.01, 10, 10, 100, 200},      {3, true, 0.01, 10, 1000, 1000, 100},
      {3, true, 0.01, 10, 1000, 1000, 200},   {0.1, true, 0.03, 40, 0, 1000, 400},
      {30, true, 5, 80, 10000, 20000, 900},   {20, false, 0.01, 10, 20000, 20000, 1000},
  };
  for (const Point& p : points) {
    ExactAttenuation a(sphere_case(p.freq_mhz, p.vertical, 1, p.sigma_sm, p.eps_r));
    a.set_heights(p.h_lower_m, p.h_upper_m);
    const Estimate series = a.series(p.d_km);
    const Estimate integral = a.integral(p.d_km);
    const std::string name = std::to_string(p.freq_mhz) + " MHz, " + std::to_string(p.h_lower_m) + "/" +
                             std::to_string(p.h_upper_m) + " m, " + std::to_string(p.d_km) + " km";
    EXPECT_LE(series.relative_error, 1e-12L) << name;
    EXPECT_LE(integral.relative_error, 1e-12L) << name;
    EXPECT_LE(abs(series.value - integral.value) / abs(series.value), 1e-12L) << name;
  }
}

// The representation chosen has the smaller estimate, and heights changed
// between distances give what a fresh case with those heights gives.
TEST(ExactAttenuation, ChoiceAndKeptWork) {
  ExactAttenuation kept(sphere_case(30, true, 1, 5, 80));
  kept.set_heights(10000, 20000);
  const ExactValue within_sight = kept.at(600);
  EXPECT_EQ(within_sight.representation, Method::contour_integral);
  const ExactValue beyond = kept.at(1200);
  EXPECT_EQ(beyond.representation, Method::residue_series);
  kept.set_heights(0, 100);
  const ExactValue low = kept.at(600);

  ExactAttenuation fresh(sphere_case(30, true, 1, 5, 80));
  fresh.set_heights(0, 100);
  const ExactValue expected = fresh.at(600);
  EXPECT_EQ(low.w.re, expected.w.re);
  EXPECT_EQ(low.w.im, expected.w.im);
  EXPECT_EQ(low.representation, expected.representation);
}

// An antenna at 1000 km at 10^5 MHz, far beyond the stated range: its real
// axis would need 1e8 panels (hundreds of GB of nodes, hours of work); and
// both antennas at 20 km at 1 km at 30 MHz, the steepest path of the range,
// about 1e5. The integral gives no value and says so at once, before it
// makes a panel, and so does the row.
TEST(ExactAttenuation, IntegralBeyondItsPanelLimitHasNoValue) {
  struct Case {
    Ext freq_mhz, h_lower_m, h_upper_m, d_km;
  } cases[] = {{1e5, 0, 1e6, 10}, {30, 20000, 20000, 1}};
  for (const Case& c : cases) {
    ExactAttenuation a(sphere_case(c.freq_mhz, true, 1, 0.01, 10));
    a.set_heights(c.h_lower_m, c.h_upper_m);
    EXPECT_EQ(a.integral(c.d_km).relative_error, no_digit_known) << c.freq_mhz << " MHz";
    EXPECT_GE(a.at(c.d_km).relative_error, 1) << c.freq_mhz << " MHz";
  }
}

}  // namespace
}  // namespace terra::exact
