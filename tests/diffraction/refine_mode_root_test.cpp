#include "terra/diffraction/refine_mode_root.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "terra/console/console.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

struct Refined {
  Complex t;
  Split w, w_prime;
  std::string console_output;
};

Refined refine(int32_t s, Complex q) {
  std::istringstream in;
  std::ostringstream out;
  Refined r;
  {
    console::Console console(in, out, false);
    AiryW airy;
    refine_mode_root(s, q, r.t, r.w, r.w_prime, airy, console);
  }
  r.console_output = out.str();
  return r;
}

// Exact roots of w'(t) - q w(t) = 0 with w(t) = Ai(t e^(-2 pi i/3)) up to a
// constant factor, from mpmath at 30 digits (tools/residue_series_reference.py:
// continuation in q from the zero of Ai' by 400 Runge-Kutta steps, each
// corrected by Newton's method, then polished).
// Newton's method stops once the correction is below 5e-6 of t; converging
// quadratically, the root is then as good as the single-precision values of
// w and w' allow: a few ulps of t (an ulp is 1.2e-7 at |t| = 1, 1e-6 at 14).
TEST(RefineModeRoot, ConvergesOnTheRoot) {
  struct Row {
    const char* name;
    Complex q;
    int32_t s;
    double re, im;
  } rows[] = {
      {"q = 0.3 - 0.3i", {0.3f, -0.3f}, 0, 0.90176015201155748, -0.85666667692399674},
      {"q = 0.05 - 0.02i", {0.05f, -0.02f}, 0, 0.55191708057275244, -0.85057637097699583},
      {"q = 2 - i", {2.0f, -1.0f}, 0, 1.6570828074517855, -1.7712826991479174},
      {"q = 20 - 25i", {20.0f, -25.0f}, 0, 1.1885639961105064, -2.0004465595335349},
      {"s = 1, q = 2.07 - 2.20i", {2.07f, -2.20f}, 1, 2.2642622936890781, -3.2400229440531440},
      // continued over a path too long for its few steps: Newton mends it
      {"s = 3, q = 2.07 - 2.20i", {2.07f, -2.20f}, 3, 3.5864558446123225, -5.5293830011377746},
      {"s = 4, q = 2.07 - 2.20i", {2.07f, -2.20f}, 4, 4.1446053992473014, -6.5146932390347376},
      {"s = 10, q = 20 - 25i", {20.0f, -25.0f}, 10, 6.8652459229030477, -11.832647687374351},
      {"s = 11, q = 0.05 - 0.02i", {0.05f, -0.02f}, 11, 7.0587505184280439, -12.218559467733177},
  };
  for (const Row& row : rows) {
    const Refined r = refine(row.s, row.q);
    const double size = std::hypot(row.re, row.im);
    EXPECT_LT(std::hypot(r.t.re - row.re, r.t.im - row.im), 5e-7 * size) << row.name;
    EXPECT_EQ(r.console_output, "") << row.name;
    // w and w' belong to a point within the tolerance of the root, where
    // w'/w - q is about (t - q^2) times the distance from the root.
    const CExt ratio =
        (CExt(r.w_prime.mantissa) / CExt(r.w.mantissa)) * exp_int(int64_t{r.w_prime.exponent} - r.w.exponent);
    const CExt q = row.q;
    const Ext slope = abs(CExt(r.t) - q * q);
    EXPECT_LT(abs(ratio - q), 2 * 5e-6 * size * slope + 1e-6 * abs(q)) << row.name;
  }
}

// A start already within the tolerance costs one correction, and w is that of
// the start: the continued root for q = 0.05 - 0.02i is within 1e-7 of it.
TEST(RefineModeRoot, ReturnsTheValuesAtTheLastPointOfEvaluation) {
  const Complex q{0.05f, -0.02f};
  Complex start;
  mode_roots(0, q, start);
  const Refined r = refine(0, q);
  AiryW airy;
  const Split w_start = airy.airy_w(start, AiryKind::w1, 0);
  EXPECT_EQ(r.w.mantissa, w_start.mantissa);
  EXPECT_EQ(r.w.exponent, w_start.exponent);
}

// Where two roots meet (q^2 = t as well as w' = q w; mpmath gives
// t = 2.342849 - 1.869314i at q = 1.634023 - 0.571998i) Newton's method slows
// to halving the error, and the single-precision values of f, which vanishes
// there quadratically, leave the correction above the tolerance for most q
// within 1e-5 of that point; this q, 8e-6 away, is one of them.
TEST(RefineModeRoot, ReportsARootThatDoesNotConverge) {
  const Refined r = refine(1, {1.63401484f, -0.571998715f});
  EXPECT_EQ(r.console_output.rfind(" FAILED TO CONVERGE ON T( 1), T = ", 0), 0u) << r.console_output;
  EXPECT_LT(std::hypot(r.t.re - 2.342849, r.t.im + 1.869314), 0.01);
}

// The line: "  FAILED TO CONVERGE ON T(", I2, "), T = ", 2E14.6,
// " LAST CORRECTION =", 2E14.6; the first character is carriage control.
TEST(RefineModeRoot, DiagnosticLayout) {
  struct Row {
    int32_t s;
    const char* line;
  } rows[] = {
      {0, " FAILED TO CONVERGE ON T( 0), T =    .150000E+01  -.225000E+01 LAST CORRECTION =   .100000E-04  -.300000E-05"},
      {99, " FAILED TO CONVERGE ON T(99), T =    .150000E+01  -.225000E+01 LAST CORRECTION =   .100000E-04  -.300000E-05"},
      {100, " FAILED TO CONVERGE ON T(**), T =    .150000E+01  -.225000E+01 LAST CORRECTION =   .100000E-04  -.300000E-05"},
  };
  for (const Row& row : rows) {
    std::istringstream in;
    std::ostringstream out;
    {
      console::Console console(in, out, false);
      write_root_not_converged(console, row.s, {1.5f, -2.25f}, {1e-5f, -3e-6f});
    }
    EXPECT_EQ(out.str(), row.line) << "s = " << row.s;
  }
}

}  // namespace
}  // namespace terra
