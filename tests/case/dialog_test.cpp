#include "terra/case/dialog.hpp"

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "support/scripted_run.hpp"

namespace terra {
namespace {

using testing::run_dialog;

// Every prompt of a new-case pass answered with "/" (after the identifier).
constexpr const char* startup_answers = "TEST\n/\n/\n/\n/\n/\n/\n/\n/\n/\n";

// The dialog's own output for the start-up answers, byte for byte: each
// prompt is followed by the line end that the read adds, an empty record
// ("/") after an answer shows as an empty line, and the headers follow.
const std::string startup_dialog =
    "\r\nENTER CASE ID (<21 CHAR.)\r\n"
    "\r\nENTER RADIO FREQUENCY IN MHZ. [  10.000]\r\n"
    "ENTER EFFECTIVE RADIATED POWER, IN KW. [   1.00]\r\n"
    "\r\nFOR VERTICAL POLARIZATION---ENTER 1"
    "\r\nFOR HORIZONTAL POLARIZATION-ENTER 2. [1]\r\n"
    "ENTER (EFFECTIVE EARTH RADIUS)/(EARTH RADIUS).      [1.000]\r\n"
    "ENTER GROUND CONDUCTIVITY IN S/M. [ .0100]\r\n"
    "ENTER GROUND DIELECTRIC CONSTANT RELATIVE TO FREE SPACE.  [10.0]\r\n"
    "\r\nENTER LOWER ANTENNA HEIGHT IN METERS. [     .0]\r\n"
    "\r\nENTER HIGHER ANTENNA HEIGHT IN METERS. [     .0]\r\n"
    "\r\nENTER DISTANCE MIN, INCREMENT, MAX--IN KM. [ 10.0, 10.0, 100.0]\r\n"
    "\r\n              HALO CALCULATION FOR TEST                "
    "\r\n   FREQUENCY =  10.000 MHZ,  VERTICAL  POLARIZATION.   ERP =   1.00 KW"
    "\r\nGROUND CONSTANTS: ( .0100,10.0). (EFFECTIVE RADIUS)/(TRUE RADIUS) = 1.000"
    "\r\n       LOWER ANTENNA AT      .0 M, HIGHER ANTENNA AT      .0 M"
    "\r\n"
    "\r\n           DIS,KM     E, DBU     TX LOSS, DB    FS TX LOSS";

TEST(ParameterDialog, StartupAnswersShowDefaultsAndHeaders) {
  auto run = std::make_unique<terra::Run>();
  const auto transcript = run_dialog(*run, 2, startup_answers);
  EXPECT_EQ(transcript.output, startup_dialog);
  EXPECT_EQ(transcript.status, -1);
  // The identifier is filled with blanks to 20 characters, and the header line prints it with
  // them.
  EXPECT_EQ(run->inputs.case_id, "TEST                ");
}

TEST(ParameterDialog, StartupCaseDerivedQuantities) {
  auto run = std::make_unique<terra::Run>();
  run_dialog(*run, 2, startup_answers);
  // Expected values: the same operations in 200-bit arithmetic (mpmath) on
  // the single-precision inputs, rounded once to single precision.
  EXPECT_EQ(run->path.k_wave.value(), 209.58441162109375f);
  EXPECT_EQ(run->path.a_eff_km.value(), 6367.39f);
  // (k a / 2)^0.3333333 with k unrounded: 87.3836194..., below the cube root 87.3836427.
  EXPECT_EQ(run->norm.m_param.value(), 87.38362121582031f);
  EXPECT_NEAR(run->path.delta_imp.re, 0.19012444, 2e-7);
  EXPECT_NEAR(run->path.delta_imp.im, 0.10637858, 2e-7);
  EXPECT_NEAR(run->norm.q_imp.re, 87.383619 * 0.10637858, 2e-5);
  EXPECT_NEAR(run->norm.q_imp.im, -87.383619 * 0.19012444, 2e-5);
  EXPECT_NEAR(run->norm.q_abs.value(), 19.0, 0.05);
  EXPECT_EQ(run->control.e0_dbu.value(), 109.54f);
  EXPECT_EQ(run->control.db_freq.value(), 20.0f);
  EXPECT_EQ(run->path.eps_c, (Complex{10.0f, -18.0f}));
  EXPECT_EQ(run->control.flag_m4, 1);
  EXPECT_EQ(run->control.flag_m5, 1);
  EXPECT_EQ(run->control.flag_m6, 1);
  EXPECT_EQ(run->norm.y_lower.value(), 0.0f);
  EXPECT_EQ(run->norm.y_upper.value(), 0.0f);
}

TEST(ParameterDialog, NormalisedHeightsAreFormedLeftToRightFromStoredValues) {
  auto run = std::make_unique<terra::Run>();
  run_dialog(*run, 2, "H\n/\n/\n/\n/\n/\n/\n30\n300\n/\n");
  EXPECT_EQ(run->path.h_lower_km.value(), 0.03f);
  EXPECT_EQ(run->path.h_upper_km.value(), 0.3f);
  const Real expected_lower = run->path.k_wave * run->path.h_lower_km / run->norm.m_param;
  EXPECT_EQ(run->norm.y_lower.value(), expected_lower.value());
  EXPECT_NEAR(run->norm.y_upper.value(), 209.58441 * 0.3 / 87.383621, 1e-6);
}

// Validation: each row answers one prompt with invalid values, then a valid
// one; "/" would keep the invalid value and repeat the prompt again.
TEST(ParameterDialog, InvalidAnswersRepeatOnlyTheirPrompt) {
  // A prompt is shown once and then once more for each refused answer: 0, 3 and 1.5 make four
  // showings of the polarisation prompt. The final "2,1" is accepted, as the prompt takes one
  // value and ignores the rest. In the distance row the closing "5" meets the end of input, so the
  // step 10 and the maximum 90 stay, and 5, 10, 90 passes.
  struct Row {
    const char* name;
    const char* typed;
    const char* prompt;
    int shown;
  } rows[] = {
      {"polarisation 0, 3, 1.5", "T\n/\n/\n0\n3\n1.5\n2,1\n/\n/\n/\n/\n/\n/\n", "HORIZONTAL POLARIZATION-ENTER", 4},
      {"radius ratio 0 and -1", "T\n/\n/\n/\n0\n-1\n1\n/\n/\n/\n/\n/\n", "(EARTH RADIUS).", 3},
      {"conductivity 0", "T\n/\n/\n/\n/\n0\n.01\n/\n/\n/\n/\n", "CONDUCTIVITY", 2},
      {"permittivity -2", "T\n/\n/\n/\n/\n/\n-2\n4\n/\n/\n/\n", "DIELECTRIC", 2},
      {"lower height -1", "T\n/\n/\n/\n/\n/\n/\n-1\n0\n/\n/\n", "LOWER ANTENNA HEIGHT", 2},
      {"higher below lower", "T\n/\n/\n/\n/\n/\n/\n50\n20\n60\n/\n", "HIGHER ANTENNA HEIGHT", 2},
      {"higher below lower: lower not asked again", "T\n/\n/\n/\n/\n/\n/\n50\n20\n60\n/\n", "LOWER ANTENNA HEIGHT", 1},
      {"distance 0,,90 then good", "T\n/\n/\n/\n/\n/\n/\n/\n/\n0,,90\n5\n", "DISTANCE MIN", 2},
      {"read error repeats", "T\nabc\n12\n/\n/\n/\n/\n/\n/\n/\n/\n", "RADIO FREQUENCY", 2},
  };
  for (const Row& row : rows) {
    auto run = std::make_unique<terra::Run>();
    const auto transcript = run_dialog(*run, 2, row.typed);
    std::size_t count = 0;
    for (std::size_t at = transcript.output.find(row.prompt); at != std::string::npos;
         at = transcript.output.find(row.prompt, at + 1)) {
      ++count;
    }
    EXPECT_EQ(count, static_cast<std::size_t>(row.shown)) << row.name;
    // -1 shows that the dialog got past the repeated prompt to its end, and did not stop with the
    // refused value stored.
    EXPECT_EQ(transcript.status, -1) << row.name;
  }
}

TEST(ParameterDialog, AcceptedAndRejectedValuesAreShownByTheNextPrompt) {
  auto run = std::make_unique<terra::Run>();
  // Conductivity 0.00001 is accepted and shows as [ .0000]; the rejected
  // distances stay stored and are shown by the repeated prompt.
  run_dialog(*run, 2, "T\n/\n/\n/\n/\n0.00001\n/\n/\n/\n/\n");
  EXPECT_EQ(run->inputs.sigma_sm.value(), 0.00001f);
  // The same Run again: "/" at the conductivity keeps the 0.00001 of the first pass, which is why
  // its prompt can show it.
  const auto again = run_dialog(*run, 2, "T\n/\n/\n/\n/\n/\n/\n/\n/\n0,,90\n5,5,300\n");
  EXPECT_NE(again.output.find("ENTER GROUND CONDUCTIVITY IN S/M. [ .0000]"), std::string::npos);
  // The null between the commas left the step at 10.0, while the refused 0 and 90 were stored.
  EXPECT_NE(again.output.find("MAX--IN KM. [   .0, 10.0,  90.0]"), std::string::npos);
  EXPECT_EQ(run->control.d_min_km.value(), 5.0f);
  EXPECT_EQ(run->control.d_max_km.value(), 300.0f);
}

// Each row starts from a fresh Run with 10, 10, 100 stored, so an expected 10 or 100 that was not
// typed is a value the answer left alone. "2*5, 300" stands for 5, 5, 300, and "5,,200" changes
// only the first and the last.
TEST(ParameterDialog, ListDirectedAnswers) {
  struct Row {
    const char* name;
    const char* distances;
    float d_min, d_step, d_max;
  } rows[] = {
      {"repeat count", "2*5, 300\n", 5.0f, 5.0f, 300.0f},
      {"null value keeps the increment", "5,,200\n", 5.0f, 10.0f, 200.0f},
      {"slash after the first value", "5/\n", 5.0f, 10.0f, 100.0f},
      {"three nulls", "3*\n", 10.0f, 10.0f, 100.0f},
      {"empty lines are not an answer", "\n\n1 2 3\n", 1.0f, 2.0f, 3.0f},
      {"values over two lines", "1\n2,3\n", 1.0f, 2.0f, 3.0f},
      {"exponent forms", "1D1 2E0 3.\n", 10.0f, 2.0f, 3.0f},
      {"end of input after the first value", "5", 5.0f, 10.0f, 100.0f},
  };
  for (const Row& row : rows) {
    auto run = std::make_unique<terra::Run>();
    // Eight slashes after the identifier pass the prompts from frequency to higher antenna height,
    // so the row's text answers the distances.
    const auto transcript = run_dialog(*run, 2, std::string("T\n/\n/\n/\n/\n/\n/\n/\n/\n") + row.distances);
    EXPECT_EQ(run->control.d_min_km.value(), row.d_min) << row.name;
    EXPECT_EQ(run->control.d_step_km.value(), row.d_step) << row.name;
    EXPECT_EQ(run->control.d_max_km.value(), row.d_max) << row.name;
    EXPECT_EQ(transcript.status, -1) << row.name;
  }
}

// The identifier is read as plain characters, so "/" and commas have no special meaning and the
// text is cut at 20. An empty line counts as an answer here and gives 20 blanks, while the numeric
// prompts read on past empty lines.
TEST(ParameterDialog, CaseIdentifierIsTakenAsText) {
  struct Row {
    const char* typed;
    const char* case_id;
  } rows[] = {
      {"/", "/                   "},
      {"A CASE IDENTIFIER LONGER THAN TWENTY", "A CASE IDENTIFIER LO"},
      {"1,2 3", "1,2 3               "},
      {"", "                    "},
  };
  for (const Row& row : rows) {
    auto run = std::make_unique<terra::Run>();
    run_dialog(*run, 2, std::string(row.typed) + "\n/\n/\n/\n/\n/\n/\n/\n/\n/\n");
    EXPECT_EQ(run->inputs.case_id, row.case_id) << row.typed;
  }
}

// After the identifier, the end of input counts as keeping the stored values, and these are then
// checked as usual. If they pass, the dialog goes on; if they fail, it stops with 0, since asking
// again could bring no new answer. Typing 0 at the distances leaves 0, 10, 100, which fails.
TEST(ParameterDialog, EndOfInput) {
  struct Row {
    const char* name;
    const char* typed;
    int status;
  } rows[] = {
      {"at the case identifier: fatal input error", "", 1},
      {"at a prompt after the identifier: goes on, defaults kept", "T\n", -1},
      {"at the distances with stored values that fail: stop", "T\n/\n/\n/\n/\n/\n/\n/\n/\n0\n", 0},
      {"at the polarisation with a rejected value stored: stop", "T\n/\n/\n3\n", 0},
      {"at the polarisation with a valid value: goes on", "T\n/\n/\n2\n", -1},
  };
  for (const Row& row : rows) {
    auto run = std::make_unique<terra::Run>();
    const auto transcript = run_dialog(*run, 2, row.typed);
    EXPECT_EQ(transcript.status, row.status) << row.name;
  }
}

// The higher height is the exception to that check. The first pass stores 10 m; the second raises
// the lower height to 20 m and then runs out of input, and the 10 m stays.
TEST(ParameterDialog, EndOfInputAtHigherHeightKeepsItEvenBelowLower) {
  auto run = std::make_unique<terra::Run>();
  run_dialog(*run, 2, "T\n/\n/\n/\n/\n/\n/\n/\n10\n/\n");
  run_dialog(*run, 1, "20\n");
  EXPECT_EQ(run->inputs.h_lower_m.value(), 20.0f);
  EXPECT_EQ(run->inputs.h_upper_m.value(), 10.0f);
}

TEST(ParameterDialog, HeightsPassKeepsTheCaseAndUpdatesFlags) {
  auto run = std::make_unique<terra::Run>();
  run_dialog(*run, 2, startup_answers);
  const Complex q = run->norm.q_imp;
  // Values other than 1, so that what the heights pass changes can be told from what it leaves.
  run->control.flag_m4 = 2;
  run->control.flag_m5 = 3;
  run->control.flag_m6 = 2;
  const auto transcript = run_dialog(*run, 1, "100\n200\n/\n");
  EXPECT_EQ(transcript.output.find("FREQUENCY IN MHZ"), std::string::npos);
  // rfind from position 0 matches only at the start: the lower height's prompt must be the very
  // first output.
  EXPECT_EQ(transcript.output.rfind("\r\nENTER LOWER ANTENNA HEIGHT IN METERS. [     .0]\r\n", 0), 0u);
  // q depends on frequency, earth radius and ground but not on the heights, so it must come
  // through unchanged.
  EXPECT_EQ(run->norm.q_imp, q);
  EXPECT_EQ(run->control.flag_m4, 2);
  // The heights pass takes flag_m5 from 3 back to 2 and flag_m6 to 1, and leaves flag_m4 alone.
  EXPECT_EQ(run->control.flag_m5, 2);
  EXPECT_EQ(run->control.flag_m6, 1);
  EXPECT_GT(run->norm.y_upper, 0.0f);

  // A flag of 1 (no method 5 since the new case) stays 1.
  run->control.flag_m5 = 1;
  run_dialog(*run, 0, "/\n/\n/\n");
  EXPECT_EQ(run->control.flag_m5, 1);
  // A new-case pass sets all three to 1.
  run_dialog(*run, 2, startup_answers);
  // flag_m4 was still 2 from the lines above, so this 1 comes from the new-case pass.
  EXPECT_EQ(run->control.flag_m4, 1);
  EXPECT_EQ(run->control.flag_m5, 1);
}

}  // namespace
}  // namespace terra
