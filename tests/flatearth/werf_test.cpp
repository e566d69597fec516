#include "terra/flatearth/werf.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>
#include <string>
#include <vector>

#include "terra/console/console.hpp"
#include "terra/console/line_recorder.hpp"
#include "terra/flatearth/werf_grid.hpp"

namespace terra {
namespace {

// Reference values of w(z) = exp(-z^2) erfc(-iz) in this file were computed
// with mpmath at 30 significant digits, at the single-precision value of each
// argument, and are quoted to 10-12 digits.

struct Reference {
  float x, y;
  double w_re, w_im;
};

double distance(const Complex& got, double re, double im) { return std::hypot(got.re - re, got.im - im); }

class WerfTest : public ::testing::Test {
 protected:
  Complex eval(float x, float y) { return werf(Complex{x, y}, console); }

  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
};

// The table's entries are w at the grid points to 7 digits; at a grid point the
// series has h = 0 and returns the entry unchanged.
TEST_F(WerfTest, GridPointsReturnTheirEntriesExactly) {
  // w(m + i n), m = 0..4 across, n = 0..3 down, from mpmath.
  const double exact[4][5][2] = {
      {{1.0, 0.0}, {0.3678794412, 0.6071577058}, {0.01831563889, 0.3400262171}, {0.0001234098041, 0.201157317},
       {1.125351747e-7, 0.1459535899}},
      {{0.4275835762, 0.0}, {0.3047442053, 0.2082189382}, {0.1402395814, 0.2222134402},
       {0.06531777729, 0.1739183154}, {0.03628145649, 0.135838951}},
      {{0.2553956763, 0.0}, {0.2184926153, 0.09299780939}, {0.1479527595, 0.1311797171},
       {0.09271076643, 0.1283169622}, {0.05968692961, 0.1132100561}},
      {{0.1790011512, 0.0}, {0.1642611364, 0.05019713514}, {0.1307574697, 0.08111265048},
       {0.09640250558, 0.091236326}, {0.06979096165, 0.08934000024}},
  };
  for (int n = 0; n < werf_grid_rows; ++n) {
    for (int m = 0; m < werf_grid_columns; ++m) {
      const Complex entry = werf_grid_at(m, n);
      EXPECT_EQ(eval(static_cast<float>(m), static_cast<float>(n)), entry) << "m " << m << " n " << n;
      // 7 significant digits: each component within half a unit of its 7th digit.
      EXPECT_NEAR(entry.re, exact[n][m][0], 5e-7 * std::abs(exact[n][m][0]) + 1e-12) << "m " << m << " n " << n;
      EXPECT_NEAR(entry.im, exact[n][m][1], 5e-7 * std::abs(exact[n][m][1]) + 1e-12) << "m " << m << " n " << n;
    }
  }
  EXPECT_EQ(eval(0.0f, 0.0f), (Complex{1.0f, 0.0f}));
  EXPECT_EQ(eval(2.0f, 0.0f), (Complex{0.01831564f, 0.3400262f}));
  EXPECT_EQ(eval(-1.0f, 0.0f), (Complex{0.3678795f, -0.6071577f}));
}

// Inside |x| < 4.5, |y| < 3.5 the result is the degree-8 Taylor polynomial
// about the nearest grid point, not the function: compare with that polynomial,
// formed in mpmath from the exact derivatives of w (mpmath.taylor, 30 digits).
// Single-precision rounding of eight Horner steps and of the 7-digit table
// leaves about 1.5e-7; the polynomial itself is off w by up to 6e-4 here.
TEST_F(WerfTest, SeriesRegionReproducesTheDegreeEightPolynomial) {
  struct Row {
    float x, y;
    double poly_re, poly_im;  // degree-8 Taylor polynomial about the expected grid point
    const char* about;
  } rows[] = {
      {0.45f, 0.47f, 0.559978148107, 0.220142561657, "0"},  // |poly - w| = 3.3e-4
      {0.49f, 0.49f, 0.5403514894, 0.229500927995, "0"},    // |poly - w| = 5.7e-4, cell corner
      {0.5f, 0.0f, 0.778820142637, 0.478911706722, "1"},    // about 0 it would be 2.5e-5 away
      {1.45f, 0.45f, 0.205506387417, 0.355051088586, "1"},
      {0.45f, 0.5f, 0.547757805691, 0.21160343935, "i"},
      {2.45f, 2.45f, 0.11925503898, 0.109891070032, "2+2i"},
      {4.4999995f, 0.0f, 1.51540788339e-8, 0.12873523359, "4"},  // just inside the limit 4.5
  };
  for (const Row& row : rows) {
    EXPECT_LT(distance(eval(row.x, row.y), row.poly_re, row.poly_im), 3e-7)
        << row.x << " + " << row.y << "i about " << row.about;
  }
}

// Across the plane, against w itself. Bound per row: an absolute part by region
// and a relative part by half plane.
//  - series cells (0,0) and (1,0): Taylor remainder |a(9)| |h|^9 up to about
//    6e-4 at the cell corners (|h| -> 0.707), where a(9) is largest;
//  - other series cells: remainder below 1e-4 (largest in cell (2,0));
//  - rational region: the three-term quadrature is good to about 1.5e-7 at the
//    region boundary and improves outward;
//  - upper half plane: a few roundings of a single-precision result, 3e-7 |w|;
//  - lower half plane: 2 exp(-zeta^2) uses the rounded zeta^2, whose components
//    carry 6e-8 |zeta^2| each, so 3e-7 max(1, |zeta^2|) relative.
TEST_F(WerfTest, AgreesWithTheFaddeevaFunctionAcrossThePlane) {
  enum Region { near_origin, series, rational };
  struct Row {
    Reference ref;
    Region region;
  } rows[] = {
      {{0.45f, 0.47f, 0.559680412902, 0.220277654754}, near_origin},
      {{0.49f, 0.49f, 0.539883214588, 0.22982713796}, near_origin},
      {{0.5f, 0.0f, 0.778800783071, 0.478925172901}, near_origin},
      {{1.45f, 0.45f, 0.20564670642, 0.355130832413}, near_origin},
      {{-0.45f, 0.47f, 0.559680412902, -0.220277654754}, near_origin},
      {{0.45f, -0.47f, 1.29790984618, 1.05651955819}, near_origin},
      {{-0.45f, -0.47f, 1.29790984618, -1.05651955819}, near_origin},
      {{0.3f, 1.2f, 0.368411982691, 0.0645101815038}, series},
      {{2.2f, 0.7f, 0.0999425689387, 0.242946541996}, series},
      {{3.6f, 2.4f, 0.0757700909496, 0.107540276313}, series},
      {{4.4f, 3.4f, 0.0635300412341, 0.0795637581369}, series},
      {{1.0f, 3.0f, 0.164261136393, 0.0501971351352}, series},
      {{-2.2f, 0.7f, 0.0999425689387, -0.242946541996}, series},
      {{2.2f, -0.7f, -0.12570723977, 0.244535465857}, series},
      {{-2.2f, -0.7f, -0.12570723977, -0.244535465857}, series},
      {{1.3f, -2.8f, 508.84579742, 787.275361766}, series},
      {{-3.6f, -2.4f, -0.0757682384682, -0.106047104137}, series},
      {{4.5f, 0.0f, 1.60522805519e-9, 0.128735210983}, rational},  // on the limit: rational
      {{4.5f, 1.2f, 0.0333918045014, 0.119075577746}, rational},
      {{1.3f, 3.5f, 0.138979716799, 0.0483774145795}, rational},
      {{-4.5f, 0.3f, 0.00902181938822, -0.128078993995}, rational},
      {{2.0f, -3.5f, 1046.63664258, 7583.41394412}, rational},
      {{6.0f, 0.5f, 0.00812488558646, 0.0946879148601}, rational},
      {{5.0f, 5.0f, 0.0569654398882, 0.0558387427754}, rational},
      {{0.0f, 8.0f, 0.0699851662009, 0.0}, rational},
      {{12.0f, 3.0f, 0.0111638896446, 0.044361237995}, rational},
      {{-7.0f, 2.0f, 0.0218533966874, -0.0750096359354}, rational},
      {{4.6f, -0.3f, -0.00860263247771, 0.1251736006}, rational},
      {{-5.0f, -1.5f, -0.0326956006095, -0.10479961494}, rational},
      {{3.0f, -3.7f, -213.068622845, -45.0662892678}, rational},
      {{20.0f, -1.0f, -0.00141223476639, 0.0281739956675}, rational},
  };
  for (const Row& row : rows) {
    const Reference& r = row.ref;
    const double abs_part = row.region == near_origin ? 6e-4 : row.region == series ? 1e-4 : 1.5e-7;
    const double zeta2 = std::hypot(double(r.x) * r.x - double(r.y) * r.y, 2.0 * r.x * r.y);
    const double rel_part = r.y < 0 ? 3e-7 * std::max(1.0, zeta2) : 3e-7;
    const double bound = abs_part + rel_part * std::hypot(r.w_re, r.w_im);
    EXPECT_LT(distance(eval(r.x, r.y), r.w_re, r.w_im), bound) << r.x << " + " << r.y << "i";
  }
}

// The two formulas meet at |x| = 4.5 and |y| = 3.5 within their accuracy there:
// the series cells along those edges are good to about 2e-6 (|h| up to 0.64),
// the rational form to 1.5e-7.
TEST_F(WerfTest, ContinuousAcrossTheRegionLimits) {
  const float below_re = std::nextafter(4.5f, 0.0f);
  const float below_im = std::nextafter(3.5f, 0.0f);
  struct Row {
    Complex inside, outside;
  } rows[] = {
      {{below_re, 0.0f}, {4.5f, 0.0f}},
      {{below_re, 2.9f}, {4.5f, 2.9f}},
      {{-below_re, -1.7f}, {-4.5f, -1.7f}},
      {{0.4f, below_im}, {0.4f, 3.5f}},
      {{3.3f, below_im}, {3.3f, 3.5f}},
  };
  for (const Row& row : rows) {
    const Complex a = werf(row.inside, console);
    const Complex b = werf(row.outside, console);
    EXPECT_LT(std::hypot(a.re - b.re, a.im - b.im), 2.5e-6) << row.outside.re << " + " << row.outside.im << "i";
  }
}

TEST_F(WerfTest, QuadrantRules) {
  // y = -0 is not in the lower half plane: conjugation only for x < 0, and
  // nothing at all for x > 0 (for a real argument the reflection formula
  // would give the same value only up to rounding).
  const Complex w_pos = eval(1.3f, 0.0f);
  EXPECT_EQ(eval(1.3f, -0.0f), w_pos);
  EXPECT_EQ(eval(-1.3f, -0.0f), (Complex{w_pos.re, -w_pos.im}));
  // w(-1.3) from mpmath; cell (1,0) of the series, good to 6e-4.
  EXPECT_NEAR(eval(-1.3f, -0.0f).re, 0.184519546869, 6e-4);
  EXPECT_NEAR(eval(-1.3f, -0.0f).im, -0.545455701862, 6e-4);

  // z = -3i: reflection without conjugation, 2 exp(9) - w(3i), real.
  const Complex w = eval(0.0f, -3.0f);
  EXPECT_EQ(w.im, 0.0f);
  EXPECT_NEAR(w.re, 16205.988854, 16205.988854 * 3e-7 * 9);
}

TEST_F(WerfTest, ArgumentTooLargeForTheExponentialStops) {
  // Re zeta^2 = 1 - 100 < -87: the diagnostic, an empty line before it, then the normal stop.
  try {
    eval(1.0f, -10.0f);
    FAIL() << "werf returned for 1 - 10i";
  } catch (const console::ProgramExit& exit) {
    EXPECT_EQ(exit.status, 0);
  }
  EXPECT_EQ(out.str(), "\r\nZ2 TOO LARGE FOR CEXP IN FUNCTION WERF\r\nStop - Program terminated.\r\n");
}

// The engine's sink records the same two lines and ends the computation
// instead of the run.
TEST(Werf, ArgumentTooLargeForTheExponentialStopsTheEngineWithTheSameLines) {
  console::LineRecorder recorder;
  EXPECT_THROW(werf(Complex{1.0f, -10.0f}, recorder), console::ComputationStopped);
  EXPECT_EQ(recorder.take_lines(), (std::vector<std::string>{"", "Z2 TOO LARGE FOR CEXP IN FUNCTION WERF"}));
}

TEST_F(WerfTest, LargestArgumentBelowTheLimitReturns) {
  // Re zeta^2 = 1 - 9.38^2 = -86.98, just above the limit -87: a value near 1.2e38.
  const Complex w = eval(1.0f, -9.38f);
  EXPECT_TRUE(out.str().empty());
  // From mpmath; |zeta^2| = 88, so the relative bound is 3e-7 * 88.
  const double re = 1.19160401448e+38, im = -1.07001133574e+37;
  EXPECT_LT(distance(w, re, im), 3e-7 * 88 * std::hypot(re, im));
}

}  // namespace
}  // namespace terra
