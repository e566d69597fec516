/*
 * Checks the text that numbers and strings become in fixed-width output fields, and the decimal
 * digits behind that text. The table tests append a row's value to an empty string and compare the
 * whole result, so blanks, signs and asterisks count. Real values take two routes: a float is
 * passed directly, or exact_decimal first turns it into DecimalDigits, which overloads of the same
 * functions lay out. One test sends pseudo-random values down both routes and expects equal text.
 * The dispatch test picks the layout from a FieldSpec and lets several fields follow one another
 * in one string.
 */
#include <gtest/gtest.h>

#include <bit>
#include <cfloat>
#include <cstdint>
#include <limits>
#include <string>

#include "terra/console/decimal.hpp"
#include "terra/console/fields.hpp"

namespace terra::console {
namespace {

// Expected texts follow the field rules by hand; each float's exact decimal
// expansion (quoted where it decides the row) was taken with Python's
// fractions.Fraction of the single-precision value, and an independent
// implementation of the rules on those expansions agrees on 200 000 random
// values and formats.
struct RealFieldCase {
  const char* name;
  float value;
  // Total characters of the field, with sign and decimal point included; a number that needs more
  // turns into this many asterisks.
  int width;
  int decimals;
  const char* expected;
};

void expect_fixed(const RealFieldCase& c) {
  // Starts empty because append_fixed adds to the end of its string; anything left from another
  // row would spoil the comparison.
  std::string out;
  append_fixed(out, c.value, c.width, c.decimals);
  EXPECT_EQ(out, c.expected) << c.name << ": F" << c.width << "." << c.decimals;
}

// With decimals present, a value below 1 has no digit before the point: 0.5 in F4.1 is two blanks
// and ".5". That also saves a column, which is why 0.01 with four decimals fits F6.4 with a blank
// to spare.
TEST(FixedField, PromptAndReportValues) {
  const RealFieldCase cases[] = {
      {"frequency 10 in F8.3", 10.0f, 8, 3, "  10.000"},
      {"power 1 in F7.2", 1.0f, 7, 2, "   1.00"},
      {"radius factor in F5.3", 1.0f, 5, 3, "1.000"},
      {"radius factor in F6.3", 1.0f, 6, 3, " 1.000"},
      {"conductivity 0.01 in F6.4 (0.0099999998)", 0.01f, 6, 4, " .0100"},
      {"permittivity in F4.1", 10.0f, 4, 1, "10.0"},
      {"zero height in F7.1", 0.0f, 7, 1, "     .0"},
      {"distance 10 in F5.1", 10.0f, 5, 1, " 10.0"},
      {"distance 100 in F6.1", 100.0f, 6, 1, " 100.0"},
      {"row distance 10 in F9.2", 10.0f, 9, 2, "    10.00"},
      {"field strength in F8.1", 89.5f, 8, 1, "    89.5"},
      {"free-space loss 72.45 in F7.2 (72.44999695)", 72.45f, 7, 2, "  72.45"},
      {"conductivity 0.00001 in F6.4 (9.99999975e-6)", 0.00001f, 6, 4, " .0000"},
      {"0.00006 in F6.4 (5.99999985e-5)", 0.00006f, 6, 4, " .0001"},
      {"0.00005 in F6.4 lies below the half (4.99999987e-5)", 0.00005f, 6, 4, " .0000"},
      {"0.5 in F4.1", 0.5f, 4, 1, "  .5"},
  };
  for (const RealFieldCase& c : cases) expect_fixed(c);
}

// A first dropped digit of 5 or more raises the last kept one. At most seven significant digits
// are kept, even where the format has room for more: 123456.78125 in F9.2 keeps 1234567, drops an
// 8, becomes 123456.8 and is filled with a zero to 123456.80.
TEST(FixedField, RoundsHalfUpOnTheExactDigits) {
  const RealFieldCase cases[] = {
      {"exact half 0.125 rounds up, not to even", 0.125f, 4, 2, " .13"},
      {"exact half 2.5 rounds up in F3.0", 2.5f, 3, 0, " 3."},
      {"exact half 0.375", 0.375f, 4, 2, " .38"},
      {"0.35 lies below the half (0.34999999)", 0.35f, 4, 1, "  .3"},
      {"0.55 lies above the half (0.55000001)", 0.55f, 4, 1, "  .6"},
      {"2.675 lies below the half (2.67499995)", 2.675f, 5, 2, " 2.67"},
      {"1.45 lies above the half (1.45000005)", 1.45f, 4, 1, " 1.5"},
      // 0.1234499961...: rounding to eight digits first would give .12345000
      // and then .1235; only the first dropped digit counts.
      {"no double rounding (0.12344999611)", 0.1234499961f, 6, 4, " .1234"},
      {"five in the 8th place rounds the 7th up (1.23456752)", 1.2345675f, 10, 7, " 1.2345680"},
      {"four in the 8th place (1.23456740)", 1.2345674f, 10, 7, " 1.2345670"},
      {"eight digits in F9.2 (123456.78125)", 123456.78f, 9, 2, "123456.80"},
      {"seven digits in F9.2 (12345.677734)", 12345.678f, 9, 2, " 12345.68"},
      {"123456789 is 123456792: rounds up at the 7th digit, zeros after", 123456789.0f, 11, 1, "123456800.0"},
      {"largest float in F45.1 (3.40282346e38): seven digits, then zeros", FLT_MAX, 45, 1,
       "    340282300000000000000000000000000000000.0"},
  };
  for (const RealFieldCase& c : cases) expect_fixed(c);
}

// Rounding comes before the width check. The digits 999|6 of 99.96 become 1000 with one decimal,
// so the text is 100.0, which needs five columns and overflows F4.1. A value with no kept digit
// can still carry: 0.06 with one decimal drops its 6 and yields .1.
TEST(FixedField, CarryIntoANewDigit) {
  const RealFieldCase cases[] = {
      {"99.96 rounds to 100.0 and fits F5.1", 99.96f, 5, 1, "100.0"},
      {"99.96 does not fit F4.1", 99.96f, 4, 1, "****"},
      {"9.9999 in F5.2 (9.99989986)", 9.9999f, 5, 2, "10.00"},
      {"0.96 in F3.1", 0.96f, 3, 1, "1.0"},
      {"99999.99 in F8.1 (99999.9921875)", 99999.99f, 8, 1, "100000.0"},
      {"0.096 in F4.2: carry from below the point", 0.096f, 4, 2, " .10"},
      {"0.7 in F3.0: digit and point", 0.7f, 3, 0, " 1."},
      {"0.06 in F4.1: carry into the first decimal", 0.06f, 4, 1, "  .1"},
  };
  for (const RealFieldCase& c : cases) expect_fixed(c);
}

// A minus sign survives rounding to zero only if the value's first nonzero digit is the first
// dropped one. With one decimal, -0.04 drops its 4 and shows -.0, while the 4 of -0.004 lies one
// place further down and leaves an unsigned .0. Without decimals a zero is written before the
// point, so that the field holds a digit.
TEST(FixedField, ZerosAndSigns) {
  const RealFieldCase cases[] = {
      {"0.3 in F3.0", 0.3f, 3, 0, " 0."},
      {"-0.3 in F3.0 keeps its sign", -0.3f, 3, 0, "-0."},
      {"zero in F3.0", 0.0f, 3, 0, " 0."},
      {"zero in F6.4", 0.0f, 6, 4, " .0000"},
      {"zero with more decimals than digits held", 0.0f, 11, 9, " .000000000"},
      {"-0.04 rounds to a signed zero", -0.04f, 4, 1, " -.0"},
      {"-0.004 lies below the first decimal: no sign", -0.004f, 4, 1, "  .0"},
      {"-0.04 in F3.0: below the first digit", -0.04f, 3, 0, " 0."},
      {"-0.05 rounds up to -.1 (-0.0500000007)", -0.05f, 4, 1, " -.1"},
      {"negative zero is not negative", -0.0f, 4, 1, "  .0"},
      {"smallest denormal in F6.1", std::numeric_limits<float>::denorm_min(), 6, 1, "    .0"},
      {"negative value", -1.5f, 5, 1, " -1.5"},
      {"negative value below 1", -0.25f, 5, 2, " -.25"},
  };
  for (const RealFieldCase& c : cases) expect_fixed(c);
}

// A value of Fw.d below 10^(7 - d) is shown from its digits times 10^d; the
// rules on its exact decimal digits must give the same text. Bit patterns
// drawn over every magnitude and both signs, at widths with and without
// asterisks, for d = 0 ... 8; a one-off run compared, at d = 0 ... 8, every
// non-negative float below each limit and the 1000 beyond it, with every
// negative one for d <= 2 and every seventh for larger d (1.5e10 values),
// with no difference.
TEST(FixedField, DigitsTimesAPowerOfTenAgreeWithTheExactDigits) {
  // A fixed seed, so that a failure comes back on the next run.
  uint64_t state = 20261224;
  auto next = [&state] {
    // The unsigned product wraps modulo 2^64, which is the generator's modulus. The upper half is
    // returned because the low bits of such a sequence repeat after short periods.
    state = state * 6364136223846793005ull + 1442695040888963407ull;
    return static_cast<uint32_t>(state >> 32);
  };
  for (int i = 0; i < 400'000; ++i) {
    // Drawing the bit pattern spreads values over the exponents instead of crowding them near the
    // top. 0x4b800000 is the pattern of 2^24 = 16777216, so magnitudes stay below that: beyond
    // 10^7, the limit for d = 0, yet short of infinities and NaNs. The second draw supplies only
    // the sign bit.
    const float value = std::bit_cast<float>(next() % 0x4b800000u | (next() & 0x80000000u));
    const int decimals = static_cast<int>(next() % 9);
    // Widths 2 to 12; a width of 2 with 8 decimals must give asterisks on both routes.
    const int width = 2 + static_cast<int>(next() % 11);
    std::string fast, general;
    append_fixed(fast, value, width, decimals);
    // Passing DecimalDigits selects the overload that works on given digits, which serves as the
    // reference for the float overload above.
    append_fixed(general, exact_decimal(value), width, decimals);
    // ASSERT stops at the first mismatch instead of reporting thousands, and hexfloat prints the
    // value without rounding, so the exact float can be rebuilt.
    ASSERT_EQ(fast, general) << std::hexfloat << value << " in F" << width << "." << decimals;
  }
}

// A number that does not fit is replaced as a whole, not cut. 123.45 fills six columns; its
// negative needs seven, so F6.2 shows six asterisks.
TEST(FixedField, TooWideForTheField) {
  const RealFieldCase cases[] = {
      {"-10.0 in F4.1", -10.0f, 4, 1, "****"},
      {"1e10 in F8.1", 1e10f, 8, 1, "********"},
      {"exactly filling the field", 123.45f, 6, 2, "123.45"},
      {"the sign is what overflows", -123.45f, 6, 2, "******"},
      {"1000 in F7.2 would need 7 with the point", 1000.0f, 7, 2, "1000.00"},
      {"infinity cannot be shown", std::numeric_limits<float>::infinity(), 6, 1, "******"},
  };
  for (const RealFieldCase& c : cases) expect_fixed(c);
}

TEST(ExponentField, ConvertsAsTheDiagnosticsShowThem) {
  const RealFieldCase cases[] = {
      {"1.5", 1.5f, 14, 6, "   .150000E+01"},
      {"-2.5e-5 (-2.49999994e-5) rounds up", -2.5e-5f, 14, 6, "  -.250000E-04"},
      {"zero", 0.0f, 14, 6, "   .000000E+00"},
      {"negative zero", -0.0f, 14, 6, "   .000000E+00"},
      {"carry into the next exponent (0.99999988)", 0.9999999f, 14, 6, "   .100000E+01"},
      {"largest float", FLT_MAX, 14, 6, "   .340282E+39"},
      {"smallest normal float (1.17549435e-38)", FLT_MIN, 14, 6, "   .117549E-37"},
      {"smallest denormal (1.40129846e-45)", std::numeric_limits<float>::denorm_min(), 14, 6,
       "   .140130E-44"},
      {"exact half 0.125 to two digits", 0.125f, 10, 2, "   .13E+00"},
      {"more digits than seven: zeros after", 1.2345675f, 14, 9, ".123456800E+01"},
      {"E10.3", 123456.0f, 10, 3, "  .123E+06"},
      {"fills the field exactly", -1.5f, 7, 1, "-.2E+01"},
      {"too wide", -1.5f, 6, 1, "******"},
  };
  for (const RealFieldCase& c : cases) {
    std::string out;
    append_exponent(out, c.value, c.width, c.decimals);
    EXPECT_EQ(out, c.expected) << c.name << ": E" << c.width << "." << c.decimals;
  }
}

// A single-precision value has decimal exponents from -44 to 39, so the form
// for exponents beyond 99 is reached only through the layout on given digits.
TEST(ExponentField, ExponentsBeyondNinetyNineDropTheLetter) {
  struct Case {
    const char* name;
    // Leading digits, exponent and sign, read as 0.15000000 times 10^99 in the first row.
    DecimalDigits value;
    const char* expected;
  };
  // Dropping the letter keeps the exponent part at four columns, +100 in place of E+99, so the
  // digits stay aligned. The form depends on the exponent after rounding: 99999995 rounded to six
  // digits becomes .100000 and lifts 99 to 100.
  const Case cases[] = {
      {"e = 99 keeps the letter", {15000000, 99, false}, "   .150000E+99"},
      {"e = 100", {15000000, 100, false}, "   .150000+100"},
      {"e = -120, negative", {15000000, -120, true}, "  -.150000-120"},
      {"rounding carries 99 into 100", {99999995, 99, false}, "   .100000+100"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_exponent(out, c.value, 14, 6);
    EXPECT_EQ(out, c.expected) << c.name;
  }
}

// The minus sign takes a column, so -1 overflows a width of 1. The smallest int32_t is a case of
// its own because its magnitude, 2147483648, does not fit the type and cannot be had by negating
// in 32 bits.
TEST(IntegerField, RightJustifiedOrAsterisks) {
  struct Case {
    int32_t value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {1, 1, "1"},           {0, 1, "0"},          {0, 2, " 0"},
      {-5, 2, "-5"},         {-1, 1, "*"},         {100, 2, "**"},
      {42, 5, "   42"},      {std::numeric_limits<int32_t>::min(), 11, "-2147483648"},
      {std::numeric_limits<int32_t>::min(), 12, " -2147483648"},
      {std::numeric_limits<int32_t>::max(), 10, "2147483647"},
  };
  for (const Case& c : cases) {
    std::string out;
    append_integer(out, c.value, c.width);
    EXPECT_EQ(out, c.expected) << c.value << " in I" << c.width;
  }
}

// Unlike numbers, text that is too long keeps its first characters and loses the rest; an empty
// string still fills its width with blanks.
TEST(TextField, RightJustifiedOrCut) {
  struct Case {
    const char* value;
    int width;
    const char* expected;
  };
  const Case cases[] = {
      {" VERTICAL ", 10, " VERTICAL "},
      {"TEST", 6, "  TEST"},
      {"ABCDEFG", 3, "ABC"},
      {"", 2, "  "},
  };
  for (const Case& c : cases) {
    std::string out;
    append_text(out, c.value, c.width);
    EXPECT_EQ(out, c.expected) << "'" << c.value << "' in A" << c.width;
  }
}

// The kind of the value must match the kind of the field: a float is not truncated for an integer
// field, nor an integer widened for a fixed one.
TEST(FieldDispatch, UnshowableAndMismatchedValuesFillTheField) {
  std::string out;
  append_field(out, FieldSpec{FieldKind::fixed, 8, 1}, Value::unshowable());
  append_field(out, FieldSpec{FieldKind::integer, 3, 0}, Value(1.5f));
  append_field(out, FieldSpec{FieldKind::fixed, 5, 1}, Value(int32_t{7}));
  // The adjacent literals join into 16 asterisks, 8 + 3 + 5, one group per field.
  EXPECT_EQ(out, "********" "***" "*****");

  // Without this the 16 asterisks would stand before the next four fields.
  out.clear();
  append_field(out, FieldSpec{FieldKind::fixed, 6, 2}, Value(Real(2.5L)));
  append_field(out, FieldSpec{FieldKind::exponent, 14, 6}, Value(1.5f));
  append_field(out, FieldSpec{FieldKind::integer, 2, 0}, Value(int32_t{3}));
  append_field(out, FieldSpec{FieldKind::text, 4, 0}, Value(std::string_view("AB")));
  EXPECT_EQ(out, "  2.50   .150000E+01 3  AB");
}

// The leading digits are truncated from the exact expansion; printf with 60
// digits (the exact expansion of every float) agrees on 13 million floats.
TEST(ExactDecimal, LeadingDigitsAreTruncatedNotRounded) {
  struct Case {
    const char* name;
    float value;
    // The first eight significant digits, one more than a field shows, so rounding can still look
    // at the next digit. Smallest denormal: 14012984|6 stays 14012984.
    uint32_t leading;
    // Power of ten for a point set before the first digit: 1.0 is 0.10000000 times 10^1, hence 1.
    // Zero has exponent 0 and no sign, even when the float is -0.0.
    int exponent;
    bool negative;
  };
  const Case cases[] = {
      {"one", 1.0f, 10000000, 1, false},
      {"0.1 is 0.100000001490116", 0.1f, 10000000, 0, false},
      {"0.35 is 0.349999994039536", 0.35f, 34999999, 0, false},
      {"2/3 is 0.666666686534882", 2.0f / 3.0f, 66666668, 0, false},
      {"power of ten exactly", 1e8f, 10000000, 9, false},
      {"just below a power of ten", 99999992.0f, 99999992, 8, false},
      {"largest float 3.40282346638529e38", -FLT_MAX, 34028234, 39, true},
      {"smallest normal 1.17549435082229e-38", FLT_MIN, 11754943, -37, false},
      {"largest denormal 1.17549421069244e-38", FLT_MIN - std::numeric_limits<float>::denorm_min(), 11754942, -37,
       false},
      {"smallest denormal 1.40129846432482e-45", std::numeric_limits<float>::denorm_min(), 14012984, -44, false},
      {"zero", 0.0f, 0, 0, false},
      {"negative zero", -0.0f, 0, 0, false},
  };
  for (const Case& c : cases) {
    const DecimalDigits d = exact_decimal(c.value);
    EXPECT_EQ(d.leading, c.leading) << c.name;
    EXPECT_EQ(d.exponent, c.exponent) << c.name;
    EXPECT_EQ(d.negative, c.negative) << c.name;
  }
}

}  // namespace
}  // namespace terra::console
