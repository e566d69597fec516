#include <gtest/gtest.h>

#include <cfloat>

#include "terra/numeric/complex.hpp"
#include "terra/numeric/real.hpp"

namespace terra {
namespace {

// A value is rounded where it is stored, not before: each case below stores a
// different single-precision value than step-by-step float arithmetic would.
TEST(ArithmeticModel, RoundsOnceWhereStored) {
  const Real a = 1.0f + FLT_EPSILON;  // 1 + 2^-23
  const Real b = 1.0f - FLT_EPSILON / 2;
  // (a * b) - 1 is 2^-24 - 2^-47, exact in extended precision; rounding the
  // product to float first gives 1 (just below the halfway point) and a zero.
  const Real stored = a * b - 1.0f;
  const float in_single = [&] {
    volatile float product = a.value() * b.value();
    return product - 1.0f;
  }();
  EXPECT_EQ(in_single, 0.0f);
  EXPECT_EQ(stored.value(), static_cast<float>(0x1p-24L - 0x1p-47L));

  // A sum whose intermediate exceeds the single-precision range stores fine.
  const Real big = FLT_MAX;
  const Real back = big * 4.0f / 8.0f;
  EXPECT_EQ(back.value(), FLT_MAX / 2);
}

TEST(ArithmeticModel, StoringExtendedRoundsToNearestEven) {
  // 1 + 2^-24 lies halfway between 1 and the next float: it rounds to 1.
  const Real halfway = 1.0L + 0x1p-24L;
  EXPECT_EQ(halfway.value(), 1.0f);
  const Real above = 1.0L + 0x1p-24L + 0x1p-40L;
  EXPECT_EQ(above.value(), 1.0f + FLT_EPSILON);
}

TEST(ArithmeticModel, ComplexProductIsEvaluatedInExtendedPrecision) {
  // (1+e) (1-e) - i e^2 ... the real part 1 - e^2 is exact in extended and
  // rounds to 1 when stored, while the imaginary parts cancel exactly.
  const Complex a{1.0f + FLT_EPSILON, 1.0f};
  const Complex b{1.0f, -1.0f};
  const Complex p = a * b;
  EXPECT_EQ(p.re, 2.0f + FLT_EPSILON);
  EXPECT_EQ(p.im, -FLT_EPSILON);
}

TEST(ArithmeticModel, PrincipalSquareRoot) {
  struct Row {
    Complex z, root;
  } rows[] = {
      {{4.0f, 0.0f}, {2.0f, 0.0f}},
      {{-4.0f, 0.0f}, {0.0f, 2.0f}},
      {{-4.0f, -0.0f}, {0.0f, -2.0f}},
      {{0.0f, 2.0f}, {1.0f, 1.0f}},
      {{0.0f, -2.0f}, {1.0f, -1.0f}},
      {{3.0f, -4.0f}, {2.0f, -1.0f}},
      {{-3.0f, 4.0f}, {1.0f, 2.0f}},
  };
  for (const Row& row : rows) {
    const Complex r = sqrt(CExt(row.z));
    EXPECT_EQ(r, row.root) << row.z.re << " " << row.z.im;
  }
}

}  // namespace
}  // namespace terra

namespace terra {
namespace {

// The elementary functions keep an unrounded argument unrounded: only the
// store of the result rounds.
TEST(ArithmeticModel, ElementaryFunctionsTakeExtendedArguments) {
  const Ext x = 2.0L + 0x1p-40L;  // not a float
  EXPECT_EQ(sqrt(x), sqrtl(x));
  EXPECT_NE(sqrt(x), sqrtl(static_cast<float>(x)));
  EXPECT_EQ(log10(x), log10l(x));
  const Real r = 2.0f;
  EXPECT_EQ(sqrt(r), sqrtl(2.0L));
}

}  // namespace
}  // namespace terra
