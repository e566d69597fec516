#include "terra/diffraction/mode_roots.hpp"

#include <gtest/gtest.h>

#include <cmath>

#include "support/fault_flags.hpp"

namespace terra {
namespace {

// Exact roots of w'(t) - q w(t) = 0 with w(t) = Ai(t e^(-2 pi i/3)) up to a
// constant factor, computed with mpmath at 30 digits
// (tools/residue_series_reference.py): each root continued from the zero of
// Ai' by 400 fourth-order Runge-Kutta steps in q (60 for the high modes), each
// step corrected onto the root by Newton's method, then polished by it.
struct RootCase {
  const char* name;
  Complex q;
  int32_t s;
  double re, im;
  double tolerance;  // on |t - root|
};

// The continuation has no convergence test: its error is that of a few
// Runge-Kutta steps in single precision, about an ulp of t (1e-7 at |t| = 1)
// to a few units in the sixth decimal where few steps cover a long path.
const RootCase root_cases[] = {
    // q within 30 degrees of the real axis: 32 steps, near an ulp.
    {"q = 0.05 - 0.02i", {0.05f, -0.02f}, 0, 0.55191708057275244, -0.85057637097699583, 1e-6},
    // near the real axis again, 80 steps over a long path: a few units in the sixth decimal.
    {"q = 2 - i", {2.0f, -1.0f}, 0, 1.6570828074517855, -1.7712826991479174, 6e-6},
    // two steps from q = 0: within about 1e-5.
    {"q = 0.3 - 0.3i", {0.3f, -0.3f}, 0, 0.90176015201155748, -0.85666667692399674, 1.5e-5},
    // two steps from q = infinity: within about 1e-5.
    {"q = 20 - 25i", {20.0f, -25.0f}, 0, 1.1885639961105064, -2.0004465595335349, 1.5e-5},
    // Re q = 0 counts as far from the real axis: continued from q = 0.
    {"q = -0.5i", {0.0f, -0.5f}, 0, 0.83051591171804366, -1.1199523696947622, 5e-6},
    // s = 10 starts from the last tabulated zeros, s = 11 from the asymptotic
    // forms; |t| near 13, where an ulp is 1e-6, and a wrong start digit moves
    // the root by far more than the bound.
    {"s = 10, q = 0.3 - 0.3i", {0.3f, -0.3f}, 10, 6.6621500904836144, -11.477216192513209, 5e-6},
    {"s = 11, q = 0.3 - 0.3i", {0.3f, -0.3f}, 11, 7.0849155251880080, -12.213203975473357, 5e-6},
    {"s = 10, q = 20 - 25i", {20.0f, -25.0f}, 10, 6.8652459229030477, -11.832647687374351, 5e-6},
    {"s = 11, q = 20 - 25i", {20.0f, -25.0f}, 11, 7.2834156812121716, -12.556931597047175, 5e-6},
    // 32 steps near the real axis, each rounding t (ulp 9.5e-7 at |t| = 14):
    // up to 32 half-ulps if the roundings go one way.
    {"s = 11, q = 0.05 - 0.02i", {0.05f, -0.02f}, 11, 7.0587505184280439, -12.218559467733177, 1.6e-5},
    // High modes from the asymptotic start: a few ulps of t (4e-6 at |t| = 33, 8e-6 at 79).
    {"s = 40, q = 0.3 - 0.3i", {0.3f, -0.3f}, 40, 16.518350959199797, -28.585764649843685, 1.5e-5},
    {"s = 149, q = 0.3 - 0.3i", {0.3f, -0.3f}, 149, 39.548541628819075, -68.489714389318732, 4e-5},
    {"s = 149, q = 20 - 25i", {20.0f, -25.0f}, 149, 39.651068558570846, -68.618799384209315, 4e-5},
};

TEST(ModeRoots, FollowsTheRootToTheWantedQ) {
  for (const RootCase& c : root_cases) {
    const testing::FaultFlags flags;
    Complex t;
    mode_roots(c.s, c.q, t);
    EXPECT_FALSE(flags.raised()) << c.name;
    EXPECT_LT(std::hypot(t.re - c.re, t.im - c.im), c.tolerance)
        << c.name << ": t = " << t.re << " " << t.im;
  }
}

// Digit for digit: the results of an emulation of the arithmetic model in
// mpmath (tools/diffraction_emulation.py: 64-bit significand for every
// operation, single precision for every stored value). They pin the form,
// the step count and where the intermediates are rounded (the abscissa v
// rounded after each half step shows in the case q = 2 - i).
TEST(ModeRoots, RoundsWhereTheArithmeticModelStores) {
  struct Row {
    const char* name;
    Complex q;
    int32_t s;
    float re, im;
  } rows[] = {
      {"q = 0.05 - 0.02i, form 0, 32 steps", {0.05f, -0.02f}, 0, 0x1.1a94e2p-1f, -0x1.b37ebep-1f},
      {"q = 2 - i, form 0, 80 steps", {2.0f, -1.0f}, 0, 0x1.a83680p+0f, -0x1.c5728ep+0f},
      {"q = 0.3 - 0.3i, form 1, 2 steps", {0.3f, -0.3f}, 0, 0x1.cdb338p-1f, -0x1.b69e3ap-1f},
      {"q = 20 - 25i, form 2, 2 steps", {20.0f, -25.0f}, 0, 0x1.30457cp+0f, -0x1.000e6cp+1f},
      {"s = 11, q = 0.3 - 0.3i", {0.3f, -0.3f}, 11, 0x1.c56f3ep+2f, -0x1.86d28cp+3f},
      {"q = -0.5i, form 1, 3 steps", {0.0f, -0.5f}, 0, 0x1.a93982p-1f, -0x1.1eb516p+0f},
  };
  for (const Row& row : rows) {
    Complex t;
    mode_roots(row.s, row.q, t);
    EXPECT_EQ(t, (Complex{row.re, row.im})) << row.name << ": " << t.re << " " << t.im;
  }
}

// q near the negative real axis and far from 0 (grounds the dialog takes,
// of permittivity below 1, vertical) asks for 16 (|q^2/t'| + 2) steps, tens
// of millions to billions, whose half steps soon fall below half an ulp of
// the abscissa and then of the root. The steps stop there, at the root that
// all of them give, bit for bit (the value of the loop run to its last step).
TEST(ModeRoots, StopsWhereTheStepsNoLongerMoveTheRoot) {
  struct Row {
    const char* name;
    Complex q;
    int32_t steps;  // of N
    Complex t;
  } rows[] = {
      {"30 MHz, permittivity 0.1, 1e-6 S/m: N = 22 449 264", {-0x1.2ae482p+10f, -0x1.e49b04p+2f}, 11235063,
       {0x1.23b49cp+0f, -0x1.02b4b8p+1f}},
      {"10 MHz, permittivity 0.01, 1e-6 S/m: N = 1 149 958 176", {-0x1.072296p+13f, -0x1.7ce3fcp+10f}, 11247304,
       {0x1.176feep+0f, -0x1.fe60f4p+0f}},
  };
  for (const Row& row : rows) {
    Complex t;
    EXPECT_EQ(mode_roots(0, row.q, t), row.steps) << row.name;
    EXPECT_EQ(t, row.t) << row.name << ": " << t.re << " " << t.im;
  }
  // Where every step moves the root, all of them are taken.
  Complex t;
  EXPECT_EQ(mode_roots(0, Complex{2.0f, -1.0f}, t), 80);
}

}  // namespace
}  // namespace terra
