#include "terra/flatearth/method_2_3.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "terra/console/console.hpp"

namespace terra {
namespace {

// Reference values in this file were computed with mpmath at 30 significant
// digits from the single-precision inputs of each row:
//   w(z) = exp(-z^2) erfc(-iz),  F(u) = 1 + i sqrt(pi) u w(u) with the true sqrt(pi);
//   the Sommerfeld-Norton function F(p) = 1 - i sqrt(pi p) exp(-p) erfc(i sqrt(p)),
//   p = -i k d Delta^2 / 2, principal sqrt;
//   the curvature terms T1, T2 with 5/6 exactly, and the two-ray plane formula
//   with exact ray lengths, exact sqrt(eps_c - cos^2 psi) and exact cos, sin.

double distance(const Complex& got, double re, double im) { return std::hypot(got.re - re, got.im - im); }

class FlatEarthTest : public ::testing::Test {
 protected:
  // Method 2 or 3.
  Complex method(int code) {
    norm.method_code = static_cast<Method>(code);
    Complex w{-7.0f, -7.0f};
    calc_method_2_3(w, norm, path, state, console);
    return w;
  }

  NormParams norm;
  Method2State state;
  PathParams path;
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
};

// Bounds on F in this file: where werf sums its series, sqrt(pi) |u| times the
// series' own error at u (the degree-8 Taylor remainder about u's grid point,
// from mpmath), plus 3e-7 for the roundings of 1 + (about -1) and for 1.772454
// being 1.5e-7 relative off sqrt(pi), with a fifth more for the roundings of
// the series; in the rational region 3e-7 absolute. The asymptotic series has
// only its rounding (2e-6 relative of F); its first omitted term 945 t^5 is 1e-16.
// Around the switch at |u| = 50 the two sides differ by about 1e-7 from the
// exact F, so the bounds tell which side was taken.
TEST(FlatEarthF, SwitchesToTheAsymptoticSeriesAboveFifty) {
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
  struct Row {
    float x, y;
    double f_re, f_im;
    double bound;
  } rows[] = {
      {-30.0f, 40.0f, 5.61010936664e-5, -0.000191935409079, 3e-7},  // |u| = 50 exactly: werf
      {-30.000002f, 40.0f, 5.61010793828e-5, -0.000191935403726, 2e-6 * 2.0e-4},
      {-40.0f, 30.000002f, -5.58987115273e-5, -0.000192064427385, 2e-6 * 2.0e-4},
      {-35.0f, 36.0f, 5.70357689307e-6, -0.000198248560664, 2e-6 * 2.0e-4},
      {-7.0f, 6.0f, -0.000799453934953, -0.00584172548476, 3e-7},
      {-2.0f, 1.5f, -0.00385661193898, -0.0802463656164, 8e-7},   // series about 2 + 2i, mirrored
      {-0.3f, 0.4f, 0.46071459436, -0.215916354847, 3.5e-5},      // series about 0, remainder 3.2e-5
  };
  for (const Row& row : rows) {
    const Complex f = flat_earth_f(Complex{row.x, row.y}, console);
    EXPECT_LT(distance(f, row.f_re, row.f_im), row.bound) << row.x << " + " << row.y << "i";
  }
}

TEST_F(FlatEarthTest, ZeroOrNegativeDistanceGivesOne) {
  path.k_wave = 209.6f;
  path.delta_imp = Complex{0.19f, 0.11f};
  path.h_upper_km = 0.1f;
  norm.q_imp = Complex{9.3f, -16.6f};
  for (const float d : {0.0f, -0.0f, -5.0f}) {
    path.d_km = d;
    EXPECT_EQ(method(2), (Complex{1.0f, 0.0f})) << d;
    EXPECT_EQ(method(3), (Complex{1.0f, 0.0f})) << d;
  }
}

// Code 2 on the ground is the Sommerfeld-Norton function; bounds on F as above.
TEST_F(FlatEarthTest, GroundPathIsTheNortonFunction) {
  struct Row {
    Complex delta;
    float k, d;
    double w_re, w_im;
    double bound;
  } rows[] = {
      // 10 MHz, eps 10, 0.01 S/m, vertical, 10, 1 and 0.1 km: |u| = 7.05, 2.23, 0.705
      {{0.190124437f, 0.106378585f}, 209.584396f, 10.0f, -0.0087024729442, -0.00554550743016, 3e-7},
      {{0.190124437f, 0.106378585f}, 209.584396f, 1.0f, -0.0831729428897, -0.0937440951772, 1e-6},
      {{0.190124437f, 0.106378585f}, 209.584396f, 0.1f, 0.289857315552, -0.533477838756, 3.2e-6},
      // 0.1 MHz, eps 4, 0.01 S/m: |u| = 0.132
      {{0.0534218997f, 0.0519584939f}, 2.09584403f, 3.0f, 0.962413950257, -0.22918005301, 4.5e-7},
      // horizontal polarisation, |u| = 45.9, just below the switch
      {{3.81605887f, -2.35845423f}, 209.584396f, 1.0f, 0.00021195875357, -0.00010589522353, 3e-7},
      // 30 MHz over a poor ground at 300 km, |u| = 76.6: asymptotic
      {{0.249315917f, 0.00462863827f}, 628.753174f, 300.0f, -3.14295016267e-6, -8.52035516824e-5, 2e-6 * 8.53e-5},
  };
  for (const Row& row : rows) {
    path.delta_imp = row.delta;
    path.k_wave = row.k;
    path.d_km = row.d;
    EXPECT_LT(distance(method(2), row.w_re, row.w_im), row.bound)
        << "delta " << row.delta.re << " " << row.delta.im << " k " << row.k << " d " << row.d;
  }
}

// As the ground becomes perfectly conducting, Delta -> 0, u -> 0 and W -> 1:
// 0.03 MHz, eps 70 at 10 km with conductivities 5e2, 5e4, 5e6 S/m.
TEST_F(FlatEarthTest, PerfectlyConductingGroundLimit) {
  struct Row {
    Complex delta;
    double w_re, w_im;
  } rows[] = {
      {{0.000408253109f, 0.000408243446f}, 0.999997882686, -0.00181442461646},
      {{4.08248343e-05f, 4.08248234e-05f}, 0.999999979017, -0.000181442659687},
      {{4.08248297e-06f, 4.08248297e-06f}, 0.99999999979, -1.81442665617e-5},
  };
  path.k_wave = 0.628753185f;
  path.d_km = 10.0f;
  double previous = 1.0;
  for (const Row& row : rows) {
    path.delta_imp = row.delta;
    const Complex w = method(2);
    // |u| <= 1e-3: the series about 0 is exact to rounding, 1.2e-7 on a value near 1.
    EXPECT_LT(distance(w, row.w_re, row.w_im), 1.2e-7) << row.delta.re;
    const double departure = std::hypot(w.re - 1.0, w.im);
    EXPECT_LT(departure, previous / 5) << row.delta.re;
    previous = departure;
  }
  path.delta_imp = Complex{0.0f, 0.0f};
  EXPECT_EQ(method(2), (Complex{1.0f, 0.0f}));
}

// Code 3: F + T1 + T2 times the height gains. Bound per row: the bound on F
// (as above) times |dW/dF|, plus 3e-7 of the sizes of the terms in T1 and T2
// and of the result.
TEST_F(FlatEarthTest, CurvatureCorrectedPath) {
  struct Row {
    Complex delta, q;
    float k, d, y_lower, y_upper;
    double w_re, w_im;
    double bound;
    const char* name;
  } rows[] = {
      {{0.190124437f, 0.106378585f}, {9.29574585f, -16.6137619f}, 209.584412f, 10.0f, 0.0f, 0.0f,
       -0.00866337788462, -0.00511544309652, 2.5e-06, "10 MHz 10 km, |q| 19"},
      {{0.190124437f, 0.106378585f}, {9.29574585f, -16.6137619f}, 209.584412f, 40.0f, 0.0f, 0.0f,
       -0.0019060721154, -0.000581543392973, 4.4e-06, "10 MHz 40 km"},
      {{0.0219130162f, 0.0210969169f}, {0.679160416f, -0.705432653f}, 10.4792204f, 100.0f, 0.0f, 0.0f,
       0.172103554983, -0.703342421726, 2.8e-6, "0.5 MHz 100 km, |q| 0.98, |u| 0.70"},
      {{0.190124437f, 0.106378585f}, {9.29574585f, -16.6137619f}, 209.584412f, 20.0f, 0.02f, 0.3f,
       0.0204189427276, -0.00802889511612, 1.5e-05, "10 MHz 20 km, both raised"},
      {{5.90217113f, -5.08287525f}, {-297.335358f, -345.262115f}, 62.8753204f, 30.0f, 0.0f, 0.1f,
       0.000303429705574, 0.00020985562493, 1e-09, "3 MHz horizontal 30 km, upper raised, |u| 239"},
  };
  for (const Row& row : rows) {
    path.delta_imp = row.delta;
    path.k_wave = row.k;
    path.d_km = row.d;
    norm.q_imp = row.q;
    norm.y_lower = row.y_lower;
    norm.y_upper = row.y_upper;
    // Code 3 uses the ground formula whatever the heights in km.
    path.h_lower_km = row.y_lower > 0 ? 0.01f : 0.0f;
    path.h_upper_km = row.y_upper > 0 ? 0.1f : 0.0f;
    EXPECT_LT(distance(method(3), row.w_re, row.w_im), row.bound) << row.name;
  }
}

// Each raised antenna multiplies by its linear height gain 1 - q y; a height
// of zero or below contributes nothing.
TEST_F(FlatEarthTest, HeightGainsOfCodeThree) {
  path.delta_imp = Complex{0.190124437f, 0.106378585f};
  path.k_wave = 209.584412f;
  path.d_km = 20.0f;
  norm.q_imp = Complex{9.29574585f, -16.6137619f};
  const Complex ground = method(3);
  const auto ratio_error = [&](double g_re, double g_im) {
    const Complex w = method(3);
    const double re = ground.re * g_re - ground.im * g_im;
    const double im = ground.re * g_im + ground.im * g_re;
    return distance(w, re, im) / std::hypot(re, im);
  };
  norm.y_upper = 0.3f;
  EXPECT_LT(ratio_error(1 - 9.29574585 * 0.3, 16.6137619 * 0.3), 5e-7) << "upper raised";
  norm.y_lower = -0.2f;
  EXPECT_LT(ratio_error(1 - 9.29574585 * 0.3, 16.6137619 * 0.3), 5e-7) << "negative lower height";
  norm.y_lower = 0.02f;
  const double gl_re = 1 - 9.29574585 * 0.02, gl_im = 16.6137619 * 0.02;
  const double gu_re = 1 - 9.29574585 * 0.3, gu_im = 16.6137619 * 0.3;
  EXPECT_LT(ratio_error(gl_re * gu_re - gl_im * gu_im, gl_re * gu_im + gl_im * gu_re), 5e-7) << "both raised";
}

// Code 2 with a raised antenna: direct ray, reflected ray, surface wave.
// Bound per row: half of the bound on F(u2) (as above) times
// C2 |1 - Rc|, plus the phase error (phi rounded, and for the exact path
// difference k (R1 + R2) 6e-8 from the rounded ray lengths) times the reflected
// term, plus 5e-7 of the sizes of the ray terms, which cancel for horizontal
// polarisation.
TEST_F(FlatEarthTest, ElevatedPath) {
  struct Row {
    Complex eps_c;
    int32_t ipol;
    float k, d, h_lower, h_upper;
    double w_re, w_im;
    double bound;
    const char* name;
  } rows[] = {
      {{10.0f, -18.0f}, 1, 209.584412f, 3.0f, 0.0f, 0.1f, 0.10467316274, -0.0753139714902, 1.6e-6,
       "one antenna on the ground: phi = 0, |u2| 4.4"},
      {{10.0f, -18.0f}, 1, 209.584412f, 3.0f, 0.01f, 0.1f, 0.109278496589, -0.0250173620112, 1.5e-6,
       "small-angle phase"},
      {{10.0f, -180.0f}, 1, 20.9584408f, 5.0f, 0.05f, 0.3f, 0.571785165587, -0.392333190263, 1e-5,
       "exact path difference, |u2| 0.98"},
      {{10.0f, -60.0f}, 2, 62.8753204f, 10.0f, 0.01f, 0.1f, 0.00115644365058, 0.00718866054865, 7.5e-7,
       "horizontal, asymptotic F"},
      {{10.0f, -1800.0f}, 2, 2.09584403f, 30.0f, 0.01f, 0.1f, 7.12204379521e-5, 0.000130754895357, 7.5e-7,
       "horizontal 0.1 MHz, rays cancel"},
      {{10.0f, -18.0f}, 1, 209.584412f, 2.0f, 1.0f, 3.0f, 0.453167851554, 0.107139617998, 2e-5,
       "high antennas, phi 344"},
      {{4.0f, -0.6f}, 1, 628.753235f, 1.0f, 0.002f, 0.02f, 0.0479466110758, 0.0131148344288, 3.3e-6,
       "30 MHz poor ground"},
  };
  for (const Row& row : rows) {
    path.eps_c = row.eps_c;
    path.ipol = row.ipol;
    path.k_wave = row.k;
    path.d_km = row.d;
    path.h_lower_km = row.h_lower;
    path.h_upper_km = row.h_upper;
    path.delta_imp = Complex{99.0f, 99.0f};  // not used on this path
    EXPECT_LT(distance(method(2), row.w_re, row.w_im), row.bound) << row.name;
  }
}

// Where the rays cancel below what even extended precision carries, the row
// has no value (W = 0, shown as asterisks) and one line says why. No ground of
// the stated range comes near: this one has a conductivity of 1e35 S/m, so
// that with one antenna on the ground and the other 1e-17 m up W is about
// 1e-36 beside two rays of modulus 1.
TEST_F(FlatEarthTest, RaysCancellingBeyondExtendedPrecisionGiveNoValue) {
  path.eps_c = Complex{80.0f, -1e38f};
  path.ipol = 2;
  path.k_wave = 20.9584408f;
  path.d_km = 1.0f;
  path.h_lower_km = 0.0f;
  path.h_upper_km = 1e-20f;
  EXPECT_EQ(method(2), Complex{});
  EXPECT_TRUE(state.extended_path);
  EXPECT_TRUE(state.no_value);
  console.flush();
  EXPECT_NE(out.str().find("FLAT-EARTH RAYS CANCEL BEYOND EXTENDED PRECISION: RELATIVE ERROR ="), std::string::npos)
      << out.str();
  EXPECT_NE(out.str().find(" - NO VALUE"), std::string::npos) << out.str();

  // The next distance reports only itself: 0.05 MHz over sea, 0 / 1 m, 10 km
  // takes the extended path and has a value; 10 / 100 m takes the single one.
  path.eps_c = Complex{80.0f, -1800000.0f};
  path.k_wave = 1.04792202f;
  path.h_upper_km = 0.001f;
  path.d_km = 10.0f;
  method(2);
  EXPECT_TRUE(state.extended_path);
  EXPECT_FALSE(state.no_value);
  path.h_upper_km = 0.1f;
  path.h_lower_km = 0.01f;
  method(2);
  EXPECT_FALSE(state.extended_path);
}

}  // namespace
}  // namespace terra
