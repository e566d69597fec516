#include "terra/diffraction/method_5.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <sstream>

#include "support/fault_flags.hpp"

#include "support/method_5_run.hpp"
#include "support/records.hpp"
#include "terra/console/console.hpp"

namespace terra {
namespace {

using testing::Method5Run;
using testing::norm_for;

double relative_error(const Complex& w, double re, double im) {
  return std::hypot(w.re - re, w.im - im) / std::hypot(re, im);
}

// The residue series summed in mpmath at 30 digits over 40 modes, the last
// term below 1e-23 of the sum (tools/residue_series_reference.py): roots of
// w' - q w = 0 with w(t) = Ai(t e^(-2 pi i/3)) by continuation in q and
// Newton's method, height gains w(t_k - y)/w(t_k).
// The routine stops at the first term below 0.001 of the sum: it leaves out a
// tail about the size of the next term (from the same sums, relative to W:
// 1.0e-4, 6e-6 and 2.6e-5). Single-precision roots (a few ulps) and Airy
// values (about 1e-6) add at most a few 1e-6 through e^(-i X t).
TEST(Method5, WorkedValues) {
  struct Row {
    const char* name;
    Complex q;
    float x, y_upper, y_lower;
    double re, im;
    int32_t modes;  // modes summed: the roots held afterwards
    double bound;
  } rows[] = {
      {"both antennas on the ground", {2.07f, -2.20f}, 2.0f, 0.0f, 0.0f, 0.0022940728933419, 0.00958568339320087, 4,
       1.3e-4},
      {"higher antenna raised", {0.3f, -0.3f}, 3.0f, 2.0f, 0.0f, -0.202213234792651, 0.140783290398526, 3, 2e-5},
      {"both raised", {2.07f, -2.20f}, 3.0f, 5.0f, 1.0f, -0.00686739842375667, -0.09273222899482, 5, 5e-5},
  };
  for (const Row& row : rows) {
    Method5Run run;
    int32_t flag = 1;
    const Complex w = run.call(flag, norm_for(row.q, row.x, row.y_upper, row.y_lower));
    EXPECT_LT(relative_error(w, row.re, row.im), row.bound) << row.name << ": " << w.re << " " << w.im;
    EXPECT_EQ(run.cache.roots_held, row.modes) << row.name;
    EXPECT_EQ(flag, 3) << row.name;
    EXPECT_EQ(run.output(), "") << row.name;
  }
}

// Where |q| is large (horizontal polarisation) the roots lie within about
// 1/|q| of the zeros of w, and w changes by the factor 1 + q delta across the
// last Newton correction delta: the height-gain ratios must divide by w at
// the root itself (with w from before that correction they are off by a few
// per cent here). Reference: the residue series in mpmath at 30 digits over
// 30 modes (tools/residue_series_reference.py), roots continued in 1/q from
// the zeros of Ai and polished by Newton's method. Bound: the tail after the 0.001 test (1.2e-3 at X = 3,
// 1.4e-3 at X = 2) and w(t_k) good to about |q| ulps of t (7e-4).
TEST(Method5, HeightGainsAtLargeQ) {
  struct Row {
    float x, y_upper, y_lower;
    double re, im;
  } rows[] = {
      {3.0f, 2.0f, 1.0f, -0.019922808430615, -0.0107362243692384},
      {2.0f, 1.0f, 0.0f, 7.16354384811222e-6, -1.55721068183142e-5},
  };
  for (const Row& row : rows) {
    Method5Run run;
    const Complex w = run.fresh(norm_for({-2000.0f, -2000.0f}, row.x, row.y_upper, row.y_lower));
    EXPECT_LT(relative_error(w, row.re, row.im), 2.1e-3) << "X = " << row.x << ": " << w.re << " " << w.im;
  }
}

// Both antennas on the ground: the mode factor is 1/(t_k - q^2) with no
// exponent, and no height gain enters.
TEST(Method5, GroundTerminalsTakeNoHeightGain) {
  Method5Run run;
  const Complex q{2.07f, -2.20f};
  run.fresh(norm_for(q, 2.0f, 0.0f, 0.0f));
  for (int i = 0; i < run.cache.roots_held; ++i) {
    const CExt t = run.cache.root[static_cast<std::size_t>(i)];
    const Complex expected = CExt{1, 0} / (t - CExt(q) * CExt(q));
    EXPECT_EQ(run.cache.factor[static_cast<std::size_t>(i)], expected) << "mode " << i + 1;
    EXPECT_EQ(run.cache.n_factor[static_cast<std::size_t>(i)], 0) << "mode " << i + 1;
  }
}

// New heights (flag 2) rebuild the mode factors from the held roots; they
// equal, mode for mode, those of a new case with those heights. A later
// distance that needs more modes refines only the modes beyond those held.
TEST(Method5, NewHeightsReuseTheRoots) {
  const Complex q{2.07f, -2.20f};
  Method5Run changed;
  changed.fresh(norm_for(q, 3.0f, 0.0f, 0.0f));
  const int32_t held = changed.cache.roots_held;
  int32_t flag = 2;
  const NormParams raised = norm_for(q, 1.0f, 5.0f, 1.0f);  // more modes at the smaller X
  const Complex w_changed = changed.call(flag, raised);
  EXPECT_EQ(flag, 3);

  Method5Run reference;
  const Complex w_reference = reference.fresh(raised);
  EXPECT_GT(reference.cache.roots_held, held);
  EXPECT_EQ(changed.cache.roots_held, reference.cache.roots_held);
  EXPECT_EQ(w_changed, w_reference);
  for (int i = 0; i < reference.cache.roots_held; ++i) {
    const auto k = static_cast<std::size_t>(i);
    EXPECT_EQ(changed.cache.root[k], reference.cache.root[k]) << "mode " << i + 1;
    EXPECT_EQ(changed.cache.factor[k], reference.cache.factor[k]) << "mode " << i + 1;
    EXPECT_EQ(changed.cache.n_factor[k], reference.cache.n_factor[k]) << "mode " << i + 1;
  }

  // The held roots are taken as they are: a marked one shows in its factor.
  Method5Run marked;
  marked.fresh(norm_for(q, 3.0f, 0.0f, 0.0f));
  marked.cache.w_root[0].mantissa = CExt(marked.cache.w_root[0].mantissa) * 2.0L;
  flag = 2;
  marked.call(flag, raised);
  EXPECT_NEAR(marked.cache.factor[0].re, 0.25 * reference.cache.factor[0].re,
              1e-6 * std::fabs(reference.cache.factor[0].re));
  // and so by a new case while the roots are kept for its q,
  flag = 1;
  marked.call(flag, raised);
  EXPECT_NEAR(marked.cache.factor[0].re, 0.25 * reference.cache.factor[0].re,
              1e-6 * std::fabs(reference.cache.factor[0].re));
  // while a new case whose q has changed refines every mode again.
  const NormParams other_q = norm_for(Complex{0.3f, -0.31f}, 1.0f, 5.0f, 1.0f);
  flag = 1;
  marked.call(flag, other_q);
  flag = 1;
  marked.call(flag, raised);
  EXPECT_EQ(marked.cache.factor[0], reference.cache.factor[0]);
}

// Flag 3: the held factors serve further distances unchanged (even if the
// heights handed in differ, as they cannot within a table); a mode the held
// data do not reach is built for the present heights first.
TEST(Method5, ReusesTheModeFactorsWithinATable) {
  const Complex q{0.3f, -0.3f};
  const NormParams first = norm_for(q, 3.0f, 2.0f, 0.0f);
  Method5Run run;
  int32_t flag = 1;
  run.call(flag, first);
  const int32_t held = run.cache.roots_held;

  NormParams further = first;
  further.x_dist = 4.0f;
  NormParams other_heights = further;
  other_heights.y_upper = 3.0f;
  EXPECT_EQ(run.call(flag, other_heights), Method5Run().fresh(further));
  EXPECT_EQ(run.cache.roots_held, held);
  EXPECT_EQ(flag, 3);

  // A smaller X needs more modes than are held.
  NormParams nearer = first;
  nearer.x_dist = 0.8f;
  Method5Run reference;
  const Complex w_reference = reference.fresh(nearer);
  ASSERT_GT(reference.cache.roots_held, held);
  EXPECT_EQ(run.call(flag, nearer), w_reference);
  EXPECT_EQ(run.cache.factors_held, reference.cache.roots_held);
}

// The first term is never tested: a term far below the first still leaves two
// modes summed.
TEST(Method5, SumsAtLeastTwoModes) {
  Method5Run run;
  run.fresh(norm_for({0.3f, -0.3f}, 30.0f, 0.0f, 0.0f));
  EXPECT_EQ(run.cache.roots_held, 2);
}

// Far beyond the horizon at high frequencies every term is below the
// single-precision range: W is zero, with no fault and no line.
TEST(Method5, AllTermsBelowTheRangeGiveZero) {
  Method5Run run;
  const testing::FaultFlags flags;
  int32_t flag = 1;
  const Complex w = run.call(flag, norm_for({0.3f, -0.3f}, 5000.0f, 0.0f, 0.0f));
  EXPECT_FALSE(flags.raised());
  EXPECT_EQ(w, Complex{});
  EXPECT_EQ(flag, 3);
  EXPECT_EQ(run.output(), "");
}

// 150 modes cannot make the series converge at a tiny X: one line with the
// partial sum and the last term (on the screen without its carriage-control
// blank), and W from the partial sum.
TEST(Method5, ReportsASeriesThatDoesNotConverge) {
  Method5Run run;
  int32_t flag = 1;
  const Complex w = run.call(flag, norm_for({0.3f, -0.3f}, 0.01f, 0.0f, 0.0f));
  EXPECT_EQ(run.cache.roots_held, 150);
  EXPECT_EQ(flag, 3);
  // E14.6: two blanks, a blank or the sign, then .dddddd and the exponent.
  const auto is_e14_6 = [](const std::string& f) {
    const auto digits = [&](std::size_t from, std::size_t n) {
      return f.find_first_not_of("0123456789", from) >= from + n;
    };
    return f.size() == 14 && f.compare(0, 2, "  ") == 0 && (f[2] == ' ' || f[2] == '-') && f[3] == '.' &&
           digits(4, 6) && f[10] == 'E' && (f[11] == '+' || f[11] == '-') && digits(12, 2);
  };
  const std::string out = run.output();
  ASSERT_EQ(out.size(), 38u + 28u + 12u + 28u) << out;
  EXPECT_EQ(out.substr(0, 38), "RESIDUE SERIES DID NOT CONVERGE: SUM =") << out;
  EXPECT_EQ(out.substr(66, 12), " LAST TERM =") << out;
  for (const std::size_t at : {38u, 52u, 78u, 92u}) EXPECT_TRUE(is_e14_6(out.substr(at, 14))) << out;
  EXPECT_TRUE(std::isfinite(w.re) && std::isfinite(w.im));
}

// A root whose refinement wrote a line is not kept: a new case with the same
// q refines it again and writes the line again, as a fresh run does. At this q
// (next to the point where modes 1 and 2 meet, see refine_mode_root_test)
// neither of the two converges.
TEST(Method5, ARootThatDidNotConvergeIsRefinedAndReportedAgain) {
  const NormParams norm = norm_for(Complex{1.63401484f, -0.571998715f}, 1.0f, 0.0f, 0.0f);
  Method5Run fresh;
  const Complex w_fresh = fresh.fresh(norm);
  const std::string lines = fresh.output();
  ASSERT_NE(lines.find(" FAILED TO CONVERGE ON T( 1)"), std::string::npos) << lines;

  Method5Run again;
  again.fresh(norm);
  EXPECT_EQ(again.cache.roots_kept, 0);
  EXPECT_EQ(again.fresh(norm), w_fresh);
  // The console defers each line's end to the next record.
  EXPECT_EQ(again.output(), lines + "\r\n" + lines);
}

}  // namespace
}  // namespace terra
