#include "terra/flatearth/zbrens.hpp"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <sstream>
#include <string>

#include "terra/console/console.hpp"

namespace terra {
namespace {

// A console on string streams, and a function that counts its evaluations.
struct RootFixture {
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};
  int evaluations = 0;

  Real solve(const std::function<Ext(Ext)>& f, Real x1, Real x2, Real tol) {
    auto counted = [&](const Real& x) -> Real {
      ++evaluations;
      return f(x);
    };
    const Real root = zbrens(counted, x1, x2, tol, console);
    console.flush();
    return root;
  }
};

// The screen text of the record " ROOT NOT BRACKETED IN ZBRENS" (its first
// character is carriage control).
constexpr char not_bracketed[] = "ROOT NOT BRACKETED IN ZBRENS";

// Roots known to 30 digits (mpmath findroot); the returned b lies within
// 2 tol1 of the sign change, tol1 = 2 * 5e-7 * |b| + 0.05 tol, and the sign
// change of the single-precision function within a few ulps of the root.
TEST(Zbrens, LocatesKnownRootsWithinItsTolerance) {
  struct Row {
    const char* name;
    std::function<Ext(Ext)> f;
    float x1, x2, tol;
    double root;
  } rows[] = {
      {"cos x - x", [](Ext x) { return cosl(x) - x; }, 0.0f, 1.0f, 1e-5f, 0.739085133215160641655312087674},
      {"x^3 - 2x - 5", [](Ext x) { return x * x * x - 2 * x - 5; }, 3.0f, 2.0f, 1e-5f, 2.09455148154232659148238654058},
      {"x^2 - 1e-4 near 0.01", [](Ext x) { return x * x - 1e-4L; }, 0.0f, 0.05f, 1e-5f, 0.01},
      {"exp(-x) - 0.5 with a tiny tolerance", [](Ext x) { return expl(-x) - 0.5L; }, 0.0f, 4.0f, 0.0f,
       0.693147180559945309417232121458},
      {"a flat tail: x^9 - 1e-9", [](Ext x) { return powl(x, 9) - 1e-9L; }, 0.0f, 1.0f, 1e-5f,
       0.1},
  };
  for (const Row& row : rows) {
    RootFixture fixture;
    const Real root = fixture.solve(row.f, row.x1, row.x2, row.tol);
    const double tol1 = 2 * 5e-7 * std::fabs(row.root) + 0.05 * row.tol;
    EXPECT_NEAR(root.value(), row.root, 2 * tol1 + 4e-7 * std::fabs(row.root)) << row.name;
    EXPECT_LE(fixture.evaluations, 102) << row.name;
    EXPECT_EQ(fixture.out.str(), "") << row.name;
  }
}

// On a step function every step is a bisection, so the number of evaluations
// shows the convergence tolerance: 2 for the bracket plus one per halving until
// the half-interval 2^-k (x2 - x1) is within tol1.
TEST(Zbrens, ToleranceIsFivePercentOfTheCallersPlusTwiceFiveE7Relative) {
  struct Row {
    const char* name;
    float x1, x2, step_at, tol;
    int evaluations;
  } rows[] = {
      // tol1 = 0.05 * 1e-2 = 5e-4 (+1e-6 |b|): 2^-11 < tol1 < 2^-10, 10 halvings
      // (a factor 0.5 would stop after 7).
      {"absolute term", 0.0f, 1.0f, 0.3f, 1e-2f, 12},
      // tol1 = 1e-6 |b| ~ 1.0003e-3: 2048 * 2^-21 < tol1 < 2048 * 2^-20, 20 halvings
      // (twice the single-precision epsilon would need 22).
      {"relative term", 0.0f, 2048.0f, 1000.3f, 0.0f, 22},
  };
  for (const Row& row : rows) {
    RootFixture fixture;
    const Ext jump = row.step_at;
    const Real root = fixture.solve([jump](Ext x) -> Ext { return x < jump ? -1 : 1; }, row.x1, row.x2, row.tol);
    EXPECT_EQ(fixture.evaluations, row.evaluations) << row.name;
    const double tol1 = 1e-6 * row.step_at + 0.05 * row.tol;
    EXPECT_NEAR(root.value(), row.step_at, 2 * tol1) << row.name;
  }
}

TEST(Zbrens, EndsOfTheBracket) {
  struct Row {
    const char* name;
    std::function<Ext(Ext)> f;
    float x1, x2;
    float expected;
    int evaluations;
    std::string output;
  } rows[] = {
      {"f(x1) = 0: rotated into b and returned", [](Ext x) { return x - 0.25L; }, 0.25f, 1.0f, 0.25f, 2, ""},
      {"f(x2) = 0: returned at the first test", [](Ext x) { return x - 0.75L; }, 0.0f, 0.75f, 0.75f, 2, ""},
      {"same sign, |f(x1)| smaller", [](Ext x) { return x * x + 1; }, 0.5f, 2.0f, 0.5f, 2, not_bracketed},
      {"same sign, |f(x2)| smaller", [](Ext x) { return x * x + 1; }, 2.0f, 0.5f, 0.5f, 2, not_bracketed},
      {"same sign, equal magnitudes: x2", [](Ext x) { return x * x + 1; }, -1.0f, 1.0f, 1.0f, 2, not_bracketed},
      // Half-width 3e-7 within tol1 = 5e-7 + 3e-7: no evaluation beyond the ends.
      {"narrow bracket, |f(x1)| smaller", [](Ext x) { return x - 0.3L; }, 0.2999999f, 0.3000005f, 0.2999999f, 2,
       ""},
      {"narrow bracket, |f(x2)| smaller", [](Ext x) { return x - 0.3L; }, 0.2999996f, 0.3000002f, 0.3000002f, 2,
       ""},
      {"narrow bracket, equal magnitudes: x2", [](Ext x) { return x - 0.5L; }, 0.5f - 0x1p-22f, 0.5f + 0x1p-22f,
       0.5f + 0x1p-22f, 2, ""},
  };
  for (const Row& row : rows) {
    RootFixture fixture;
    const Real root = fixture.solve(row.f, row.x1, row.x2, 1e-5f);
    EXPECT_EQ(root.value(), row.expected) << row.name;
    EXPECT_EQ(fixture.evaluations, row.evaluations) << row.name;
    EXPECT_EQ(fixture.out.str(), row.output) << row.name;
  }
}

// Pure bisection of a bracket 2e30 wide leaves 2e30 / 2^100 ~ 1.6 after 100
// passes, far above tol1: the two-line report with the last a, b and c.
TEST(Zbrens, ReportsNoConvergenceAfterOneHundredPasses) {
  RootFixture fixture;
  const Real root = fixture.solve([](Ext x) -> Ext { return x < 1 ? -1 : 1; }, -1e30f, 1e30f, 0.0f);
  EXPECT_EQ(fixture.evaluations, 102);
  const std::string out = fixture.out.str();
  const std::string head = "NO CONVERGENCE IN ZBRENS\r\nLAST BOUNDS =";
  ASSERT_EQ(out.substr(0, head.size()), head) << out;
  const std::string fields = out.substr(head.size());
  ASSERT_EQ(fields.size(), 3u * 14) << out;
  double bounds[3];
  for (int i = 0; i < 3; ++i) {
    const std::string field = fields.substr(14 * i, 14);
    EXPECT_EQ(field[0], ' ') << "right-justified: " << field;
    EXPECT_NE(field.find('E'), std::string::npos) << field;
    bounds[i] = std::stod(field);
  }
  const double a = bounds[0], b = bounds[1], c = bounds[2];
  // E14.6 shows six significant digits.
  EXPECT_NEAR(b, root.value(), 5e-6 * std::fabs(root.value()));
  EXPECT_LE(std::min(b, c), 1.0);
  EXPECT_GE(std::max(b, c), 1.0);
  EXPECT_NEAR(std::fabs(c - b), 2e30 / std::pow(2.0, 100), 0.2);
  EXPECT_NE(a, b);
}

}  // namespace
}  // namespace terra
