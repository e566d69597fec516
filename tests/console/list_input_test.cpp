/*
 * Checks read_list, which reads separated values from lines of text into a list of variables, by
 * feeding it scripted lines in place of a console. ScriptedLines hands out one line per call and
 * then reports the end of input. The targets refer to the test's own variables, so a test inspects
 * those variables after the read, together with the outcome and, in the real-number tables, the
 * number of lines taken. Variables start with known values, which shows what a null value, a slash
 * or an error left untouched. Later tests cover floating-point traps, very long lines and the
 * limit on a token's length.
 */
#include <gtest/gtest.h>

#include <fenv.h>

#include <cfloat>
#include <chrono>
#include <cstdint>
#include <limits>
#include <string>
#include <vector>

#include "terra/console/list_input.hpp"

namespace terra::console {
namespace {

// Lines of a scripted answer; counts how many the read took.
class ScriptedLines {
 public:
  explicit ScriptedLines(std::vector<std::string> lines) : lines_(std::move(lines)) {}
  // The returned function holds a pointer to this object, so the object must outlive it and stay
  // in place. Sources taken from the same object share one position, so a second read goes on
  // where the first stopped.
  LineSource source() {
    return [this]() -> std::optional<std::string> {
      // An empty optional means end of input, which differs from an empty string, a blank line.
      // The position does not move here, so asking again after the end does not raise the count.
      if (taken_ == lines_.size()) return std::nullopt;
      return lines_[taken_++];
    };
  }
  std::size_t taken() const { return taken_; }

 private:
  std::vector<std::string> lines_;
  std::size_t taken_ = 0;
};

// Three different values, so that a variable left alone cannot be mistaken for its neighbour.
constexpr float start_values[] = {1.0f, 2.0f, 3.0f};

// A read of up to three reals that start as 1, 2, 3.
struct RealReadCase {
  const char* name;
  std::vector<std::string> lines;
  // At most 3, the size of the array that expect_real_read sets up; values needs at least this
  // many entries.
  int variables;
  ReadOutcome outcome;
  std::vector<float> values;  // all variables after the read
  // Shows that a read stops asking once it is finished, and that skipped blank lines count as
  // taken.
  std::size_t lines_taken;
};

void expect_real_read(const RealReadCase& c) {
  Real vars[3] = {start_values[0], start_values[1], start_values[2]};
  // Builds one target per variable from the first elements of vars. The read writes through them
  // into the array, which therefore has to live as long as the targets.
  std::vector<ListTarget> targets(vars, vars + c.variables);
  ScriptedLines lines(c.lines);
  const ReadOutcome outcome = read_list(lines.source(), targets);
  EXPECT_EQ(outcome, c.outcome) << c.name;
  // Compared exactly, without a tolerance, since the conversion must give the nearest float.
  for (int i = 0; i < c.variables; ++i) EXPECT_EQ(vars[i].value(), c.values[i]) << c.name << ", variable " << i;
  EXPECT_EQ(lines.taken(), c.lines_taken) << c.name;
}

// A comma ends the value before it, even across blanks or a line end, so a null value arises only
// when no value stands between it and the previous comma or the start. In "5, ,200" the second
// comma finds nothing, the second variable keeps 2, and 200 goes to the third. Reading stops when
// the variables are served or at a slash, and the rest of that line is dropped.
TEST(ListInput, SeparatorsNullValuesAndSlash) {
  using enum ReadOutcome;
  const RealReadCase cases[] = {
      {"commas", {"4,5,6"}, 3, ok, {4, 5, 6}, 1},
      {"blanks and a tab", {"  4 5\t6  "}, 3, ok, {4, 5, 6}, 1},
      {"comma with blanks around it is one separator", {"4 , 5 ,6"}, 3, ok, {4, 5, 6}, 1},
      {"two commas give a null value", {"5,,200"}, 3, ok, {5, 2, 200}, 1},
      {"blanks between two commas still a null", {"5, ,200"}, 3, ok, {5, 2, 200}, 1},
      {"comma after blanks belongs to the separator", {"5  ,200"}, 2, ok, {5, 200}, 1},
      {"leading comma is a null value", {",7"}, 2, ok, {1, 7}, 1},
      {"leading comma after blanks", {"   ,7"}, 2, ok, {1, 7}, 1},
      {"lone comma to one variable", {","}, 1, ok, {1}, 1},
      {"slash alone keeps every value", {"/"}, 3, ok, {1, 2, 3}, 1},
      {"value directly before the slash is assigned", {"5/"}, 3, ok, {5, 2, 3}, 1},
      {"slash after a separator", {"5 , /"}, 3, ok, {5, 2, 3}, 1},
      {"rest of the line after a slash is discarded", {"5/ 8 9", "7"}, 3, ok, {5, 2, 3}, 1},
      {"the rest after the last variable is discarded", {"12 7"}, 1, ok, {12}, 1},
      {"more values than variables", {"4,5,6,7,8"}, 3, ok, {4, 5, 6}, 1},
      {"empty and blank lines are not answers", {"", "   ", "\t", "4"}, 1, ok, {4}, 4},
      {"values continue on the next line", {"4", "5 6"}, 3, ok, {4, 5, 6}, 2},
      {"a line end is a separator", {"4,", "5"}, 2, ok, {4, 5}, 2},
      {"comma at the start of the next line ends the separator", {"4", ",5"}, 2, ok, {4, 5}, 2},
      {"comma line end comma is a null", {"4,", ",6"}, 3, ok, {4, 2, 6}, 2},
      {"slash on a later line", {"4", "/"}, 3, ok, {4, 2, 3}, 2},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

// The count must be plain digits with a value above zero. It may exceed the variables left, and a
// count too large for an integer type must behave the same way. With nothing after the star it
// stands for that many nulls, and the following comma merely ends them: "2*,9" skips two variables
// and puts 9 in the third.
TEST(ListInput, RepeatCounts) {
  using enum ReadOutcome;
  const RealReadCase cases[] = {
      {"r*c and a value", {"2*5, 300"}, 3, ok, {5, 5, 300}, 1},
      {"r* nulls", {"3*"}, 3, ok, {1, 2, 3}, 1},
      {"r* then a value", {"2* 9"}, 3, ok, {1, 2, 9}, 1},
      {"r* then its comma separator", {"2*,9"}, 3, ok, {1, 2, 9}, 1},
      {"r* at the end of a line", {"2*", "9"}, 3, ok, {1, 2, 9}, 2},
      {"r*c before a slash", {"2*4/"}, 3, ok, {4, 4, 3}, 1},
      {"count beyond the variables", {"5*8"}, 2, ok, {8, 8}, 1},
      {"huge count", {"99999999999999999999999999*8"}, 3, ok, {8, 8, 8}, 1},
      {"count of one", {"1*8 9"}, 2, ok, {8, 9}, 1},
      {"count of zero", {"0*5"}, 3, error, {1, 2, 3}, 1},
      {"count of leading zeros only", {"00*5"}, 3, error, {1, 2, 3}, 1},
      {"signed count", {"+2*5"}, 3, error, {1, 2, 3}, 1},
      {"negative count", {"-2*5"}, 3, error, {1, 2, 3}, 1},
      {"real count", {"1.5*3"}, 3, error, {1, 2, 3}, 1},
      {"missing count", {"*5"}, 3, error, {1, 2, 3}, 1},
      {"second star", {"2*5*3"}, 3, error, {1, 2, 3}, 1},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

// The two ends of the range differ: a value too small becomes zero and counts as read, while one
// too large is an error and leaves the variable alone. What counts is the rounded result, so
// 3.4028235E38 still gives FLT_MAX but 3.4028236E38 lies past the halfway point above it. The
// exponent alone does not decide, as 0E99999 is zero.
TEST(ListInput, RealForms) {
  using enum ReadOutcome;
  const RealReadCase cases[] = {
      {"integer form to a real", {"2"}, 1, ok, {2.0f}, 1},
      {"D exponent", {"1D3"}, 1, ok, {1000.0f}, 1},
      {"E exponent", {"1E3"}, 1, ok, {1000.0f}, 1},
      {"lower-case exponent letters", {"1e3 1d-3"}, 2, ok, {1000.0f, 0.001f}, 1},
      {"signed exponent", {"2.5E+02"}, 1, ok, {250.0f}, 1},
      {"point without leading digit", {"-.5"}, 1, ok, {-0.5f}, 1},
      {"point without trailing digit", {"+5."}, 1, ok, {5.0f}, 1},
      {"correctly rounded to single precision", {"0.1"}, 1, ok, {0.1f}, 1},
      {"many digits rounded once", {"0.333333333333333333333333"}, 1, ok, {1.0f / 3.0f}, 1},
      {"largest float", {"3.4028235E38"}, 1, ok, {FLT_MAX}, 1},
      {"rounds beyond the largest float", {"3.4028236E38"}, 1, error, {1}, 1},
      {"above the single-precision range", {"1E39"}, 1, error, {1}, 1},
      {"negative, above the range", {"-1D39"}, 1, error, {1}, 1},
      {"huge exponent", {"1E999999999999999999"}, 1, error, {1}, 1},
      {"below the range becomes zero", {"1E-50"}, 1, ok, {0.0f}, 1},
      {"denormal", {"1.4E-45"}, 1, ok, {std::numeric_limits<float>::denorm_min()}, 1},
      {"zero with a huge exponent", {"0E99999"}, 1, ok, {0.0f}, 1},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

// Variables are assigned while the read proceeds, and an error ends it without undoing anything:
// "5,abc,7" stores 5, fails on the second value and does not reach the 7. The row with the NUL
// byte passes its length of 2 explicitly, because a string built from the bare literal would end
// before that byte.
TEST(ListInput, ErrorsKeepWhatWasAssigned) {
  using enum ReadOutcome;
  const RealReadCase cases[] = {
      {"letters", {"abc"}, 1, error, {1}, 1},
      {"trailing letters", {"5abc"}, 1, error, {1}, 1},
      {"two points", {"1.2.3"}, 1, error, {1}, 1},
      {"exponent without digits", {"1E"}, 1, error, {1}, 1},
      {"exponent sign without digits", {"1E+"}, 1, error, {1}, 1},
      {"exponent alone", {"E5"}, 1, error, {1}, 1},
      {"lone sign", {"-"}, 1, error, {1}, 1},
      {"lone point", {"."}, 1, error, {1}, 1},
      {"exponent sign without letter", {"1+5"}, 1, error, {1}, 1},
      {"hexadecimal", {"0x10"}, 1, error, {1}, 1},
      {"infinity", {"inf"}, 1, error, {1}, 1},
      {"not a number", {"nan"}, 1, error, {1}, 1},
      {"quoted text", {"'5'"}, 1, error, {1}, 1},
      {"quoted text with a slash", {"\"5/6\""}, 1, error, {1}, 1},
      {"parenthesised pair", {"(1.0, 2.0)"}, 2, error, {1, 2}, 1},
      {"earlier values are kept", {"5,abc,7", "8"}, 3, error, {5, 2, 3}, 1},
      {"error on a later line keeps the first", {"5", "x 7"}, 3, error, {5, 2, 3}, 2},
      {"text after the last variable is not read", {"5 abc"}, 1, ok, {5}, 1},
      {"NUL byte inside a value", {std::string("5\0", 2)}, 1, error, {1}, 1},
      {"binary bytes", {"\xff\xfe\x01"}, 1, error, {1}, 1},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

// Running out of lines while variables are still waiting is an outcome of its own, not an error.
// In "5,," the 5 and one null serve two variables; the third needs another line and there is none.
TEST(ListInput, EndOfInput) {
  using enum ReadOutcome;
  const RealReadCase cases[] = {
      {"no line at all", {}, 3, end_of_input, {1, 2, 3}, 0},
      {"only empty lines", {"", ""}, 1, end_of_input, {1}, 2},
      {"values before the end are kept", {"5"}, 3, end_of_input, {5, 2, 3}, 1},
      {"nulls before the end", {"5,,"}, 3, end_of_input, {5, 2, 3}, 1},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

// An integer variable takes an optional sign and digits only. "1." and "1E3" are rejected although
// their values are whole, and a number outside the 32-bit range is an error rather than wrapped or
// clamped.
TEST(ListInput, IntegerForms) {
  struct Case {
    const char* line;
    ReadOutcome outcome;
    int32_t value;  // starts as 2
  };
  using enum ReadOutcome;
  const Case cases[] = {
      {"3", ok, 3},
      {"+7", ok, 7},
      {"-5", ok, -5},
      {"007", ok, 7},
      {"2147483647", ok, 2147483647},
      {"-2147483648", ok, std::numeric_limits<int32_t>::min()},
      {"2147483648", error, 2},
      {"-2147483649", error, 2},
      {"99999999999999999999999999", error, 2},
      {"1.5", error, 2},
      {"1.", error, 2},
      {"1E3", error, 2},
      {"2*4", ok, 4},
      {"/", ok, 2},
      {",", ok, 2},
      {"2,1", ok, 2},
      {"+", error, 2},
  };
  for (const Case& c : cases) {
    int32_t value = 2;
    // The target refers to value, so the result of the read shows up there; after an error it must
    // still be 2.
    const ListTarget targets[] = {value};
    ScriptedLines lines({c.line});
    EXPECT_EQ(read_list(lines.source(), targets), c.outcome) << c.line;
    EXPECT_EQ(value, c.value) << c.line;
  }
}

// A repeated value is converted anew for each variable, by that variable's type, so one token can
// succeed for the first and fail for the second.
TEST(ListInput, RepeatedValueMeetsEachKindOfVariable) {
  Real real = 0.0f;
  int32_t integer = 0;
  const ListTarget targets[] = {real, integer};
  ScriptedLines sevens({"2*7"});
  EXPECT_EQ(read_list(sevens.source(), targets), ReadOutcome::ok);
  EXPECT_EQ(real.value(), 7.0f);
  EXPECT_EQ(integer, 7);

  ScriptedLines halves({"2*1.5"});
  // The real takes 1.5 before the integer rejects the same text, so the integer still holds the 7
  // from the read above.
  EXPECT_EQ(read_list(halves.source(), targets), ReadOutcome::error);
  EXPECT_EQ(real.value(), 1.5f);
  EXPECT_EQ(integer, 7);
}

// The program reads with the overflow trap unmasked: converting a real beyond
// the range must give an error, not an arithmetic fault, and must leave the
// traps and flags as they were.
TEST(ListInput, OutOfRangeRealWithTrapsEnabled) {
  // Clears old flags, so that the overflow flag tested below can only come from the reads.
  feclearexcept(FE_ALL_EXCEPT);
  // From here an operation that overflows raises a signal and ends the test program instead of
  // returning infinity.
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  Real value = 1.0f;
  const ListTarget targets[] = {value};
  ScriptedLines lines({"1E39", "1E-50"});
  // Each read has one variable and takes one line: the first meets 1E39, the second 1E-50.
  const ReadOutcome big = read_list(lines.source(), targets);
  const ReadOutcome tiny = read_list(lines.source(), targets);
  // Traps and flags are saved before the traps are switched off, and the expectations follow after
  // that, so the test framework's own code does not run with traps enabled.
  const int traps = fegetexcept();
  const int raised = fetestexcept(FE_OVERFLOW);
  fedisableexcept(FE_ALL_EXCEPT);
  EXPECT_EQ(big, ReadOutcome::error);
  EXPECT_EQ(tiny, ReadOutcome::ok);
  EXPECT_EQ(value.value(), 0.0f);
  EXPECT_EQ(traps, FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  EXPECT_EQ(raised, 0);
}

// head, then a megabyte of fill, then tail.
std::string megabyte_line(std::string_view head, char fill, std::string_view tail = "") {
  std::string line(head);
  // 2^20 characters, appended by count so that a NUL works as fill like any other character.
  line.append(std::size_t{1} << 20, fill);
  line.append(tail);
  return line;
}

// Megabyte lines of every kind are read in time linear in their length.
TEST(ListInput, HugeLinesAreReadQuickly) {
  using enum ReadOutcome;
  // The tiny value is a token of 2^20 + 3 characters and must be accepted, so max_token_length
  // cannot drop below that without breaking this row. The one followed by zeros is shorter and
  // fails for its size as a number.
  const RealReadCase cases[] = {
      {"a megabyte of blanks before a value", {megabyte_line("", ' ', "5")}, 1, ok, {5}, 1},
      {"a megabyte of commas", {megabyte_line("", ',')}, 3, ok, {1, 2, 3}, 1},
      {"a megabyte of digits", {megabyte_line("", '9')}, 1, error, {1}, 1},
      {"a megabyte of zeros after a one", {megabyte_line("1", '0')}, 1, error, {1}, 1},
      {"a megabyte-long tiny value", {megabyte_line("0.", '0', "1")}, 1, ok, {0}, 1},
      {"a megabyte of NUL bytes", {megabyte_line("", '\0')}, 1, error, {1}, 1},
      {"a megabyte of slashes", {megabyte_line("", '/')}, 3, ok, {1, 2, 3}, 1},
      {"a megabyte of stars", {megabyte_line("", '*')}, 1, error, {1}, 1},
  };
  const auto start = std::chrono::steady_clock::now();
  for (const RealReadCase& c : cases) expect_real_read(c);
  int32_t integer = 0;
  const ListTarget targets[] = {integer};
  ScriptedLines digits({megabyte_line("", '1')});
  EXPECT_EQ(read_list(digits.source(), targets), ReadOutcome::error);
  // One limit for the eight rows and the integer read together. Work growing with the square of
  // the length would need about 10^12 steps for a line and miss it by far.
  EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
}

// A value token is held up to max_token_length characters; a longer one is a
// read error, while blanks around it, however many, cost nothing.
TEST(ListInput, ValueTokensAreHeldUpToTheirLimit) {
  using enum ReadOutcome;
  // "0." and "1" take three characters and zeros fill the rest, so length must be at least 3;
  // below that the unsigned subtraction would wrap.
  auto tiny_value = [](std::size_t length) { return "0." + std::string(length - 3, '0') + "1"; };
  // As long as the limit itself, so a reader that counted blanks towards the token would reject
  // the first row.
  const std::string blanks(max_token_length, ' ');
  const RealReadCase cases[] = {
      {"a token of the longest length", {blanks + tiny_value(max_token_length) + blanks}, 1, ok, {0}, 1},
      {"one character longer", {blanks + tiny_value(max_token_length + 1) + blanks}, 1, error, {1}, 1},
  };
  for (const RealReadCase& c : cases) expect_real_read(c);
}

}  // namespace
}  // namespace terra::console
