// Whole runs of the program, as a process, on bad and odd input: every
// input stream must end the program with the normal stop, the fatal input
// error or the arithmetic-fault report, and a bad answer must cost nothing
// but one repetition of its prompt.
#include <gtest/gtest.h>

#include <chrono>
#include <cstdint>
#include <string>
#include <vector>

#include "support/program_process.hpp"
#include "terra/numeric/fault.hpp"

namespace terra {
namespace {

using namespace std::string_literals;
using testing::ProcessResult;
using testing::run_program_process;

// A session of two tables (a new case, then new heights and distances) that
// reads every kind of prompt: text, reals, an integer, three reals, the menu.
const std::vector<std::string> session_lines = {
    "BAD INPUT", "10", "1", "1", "1", "0.01", "10", "0", "0", "10,10,30",
    "1",         "0",  "30", "10,20,50", "3"};

std::string joined(const std::vector<std::string>& lines, const std::string& line_end = "\n") {
  std::string text;
  for (const std::string& line : lines) text += line + line_end;
  return text;
}

// The session with extra lines typed before line `at`.
std::string session_with(std::size_t at, const std::vector<std::string>& extra) {
  std::vector<std::string> lines = session_lines;
  lines.insert(lines.begin() + static_cast<std::ptrdiff_t>(at), extra.begin(), extra.end());
  return joined(lines);
}

// The session with line `at` replaced.
std::string session_replacing(std::size_t at, const std::string& answer) {
  std::vector<std::string> lines = session_lines;
  lines[at] = answer;
  return joined(lines);
}

// The prompts the bad answers are typed at, as the screen shows them the
// first time (the line end of the read included).
struct Prompt {
  const char* name;
  std::size_t line;  // index in session_lines of the answer to this prompt
  bool integer;      // an integer prompt (else reals)
  std::string shown;
};
const Prompt prompts[] = {
    {"frequency (one real)", 1, false, "\r\nENTER RADIO FREQUENCY IN MHZ. [  10.000]\r\n"},
    {"polarisation (one integer)", 3, true,
     "\r\nFOR VERTICAL POLARIZATION---ENTER 1\r\nFOR HORIZONTAL POLARIZATION-ENTER 2. [1]\r\n"},
    {"distances (three reals)", 9, false, "\r\nENTER DISTANCE MIN, INCREMENT, MAX--IN KM. [ 10.0, 10.0, 100.0]\r\n"},
    {"menu (one integer)", 10, true,
     "\r\nTO CHANGE ANTENNA HEIGHTS OR DISTANCES..ENTER 1"
     "\r\nTO DO ANOTHER CASE......................ENTER 2"
     "\r\nTO TERMINATE PROGRAM....................ENTER 3\r\n"},
};

// The run ended by itself in one of the three ways a run may end, without a
// sanitizer report (which also ends a process with status 1) and in time.
void expect_clean_end(const ProcessResult& result, const std::string& name) {
  EXPECT_TRUE(result.status == 0 || result.status == 1 || result.status == arithmetic_fault_status)
      << name << ": status " << result.status << "\n" << result.err;
  EXPECT_EQ(result.err.find("Sanitizer"), std::string::npos) << name << "\n" << result.err;
  EXPECT_EQ(result.err.find("runtime error"), std::string::npos) << name << "\n" << result.err;
}

ProcessResult run_timed(const std::string& typed, const std::string& name) {
  const auto start = std::chrono::steady_clock::now();
  ProcessResult result = run_program_process(typed);
  const auto elapsed = std::chrono::steady_clock::now() - start;
  EXPECT_LT(elapsed, std::chrono::seconds(60)) << name;
  expect_clean_end(result, name);
  return result;
}

std::string doubled_first(std::string text, const std::string& part) {
  const std::size_t at = text.find(part);
  if (at != std::string::npos) text.insert(at, part);
  return text;
}

const ProcessResult& clean_session() {
  static const ProcessResult result = run_program_process(joined(session_lines));
  return result;
}

TEST(BadInput, CleanSessionPrintsBothTablesAndStops) {
  const ProcessResult& clean = clean_session();
  ASSERT_EQ(clean.status, 0) << clean.err;
  EXPECT_EQ(clean.err, "");
  for (const Prompt& prompt : prompts) EXPECT_NE(clean.out.find(prompt.shown), std::string::npos) << prompt.name;
  EXPECT_NE(clean.out.find("             50.00"), std::string::npos) << clean.out;
  EXPECT_EQ(clean.out.substr(clean.out.size() - 28), "Stop - Program terminated.\r\n");
}

// Each bad answer is a read error: its prompt is shown once more, nothing
// is assigned, and the session then runs exactly as without it.
TEST(BadInput, EachBadAnswerRepeatsItsPromptOnly) {
  enum Kinds { both, integer_only };
  struct Row {
    const char* name;
    std::string answer;
    Kinds bad_for;
  } rows[] = {
      {"non-numeric text", "abc", both},
      {"digits then text", "12abc", both},
      {"real beyond the single-precision range", "1e39", both},
      {"negative real beyond the range, D exponent", "-3.5D40", both},
      {"a megabyte of digits", std::string(1 << 20, '9'), both},
      {"integer beyond 32 bits", "2147483648", integer_only},
      {"negative integer beyond 32 bits", "-2147483649", integer_only},
      {"integer with a decimal point", "1.5", integer_only},
      {"repeat count 0 with a value", "0*5", both},
      {"repeat count 0 without a value", "0*", both},
      {"a lone star", "*", both},
      {"a star before a value", "*5", both},
      {"repeat count with a sign", "-2*5", both},
      {"single quotes", "'5'", both},
      {"double quotes", "\"5\"", both},
      {"parenthesised pair", "(1.0,2.0)", both},
      {"plus sign alone", "+", both},
      {"minus sign alone", "-", both},
      {"sign and point", "-.", both},
      {"point alone", ".", both},
      {"exponent without digits", "1E", both},
      {"signed exponent without digits", "1e+", both},
      {"D exponent without digits", "2.5D-", both},
      {"exponent letter alone", "E5", both},
      {"infinity", "inf", both},
      {"not a number", "nan", both},
      {"hexadecimal float", "0x1p3", both},
      {"NUL byte", "\0"s, both},
      {"NUL inside digits", "1\0"s "5", both},
      {"binary bytes", "\xff\xfe\x01\x80", both},
  };
  for (const Prompt& prompt : prompts) {
    const std::string expected = doubled_first(clean_session().out, prompt.shown);
    for (const Row& row : rows) {
      if (row.bad_for == integer_only && !prompt.integer) continue;
      const std::string name = std::string(row.name) + " at the " + prompt.name;
      const ProcessResult result = run_timed(session_with(prompt.line, {row.answer}), name);
      EXPECT_EQ(result.status, 0) << name;
      EXPECT_TRUE(result.out == expected) << name;
    }
  }
}

// Odd but valid answers: the run is the same as with the plain answer.
TEST(BadInput, OddAnswersReadLikeThePlainOnes) {
  struct Row {
    const char* name;
    std::size_t line;
    std::string odd;
    std::string plain;
  } rows[] = {
      {"repeat count beyond 32 bits", 1, "99999999999*10", "10"},
      {"huge repeat count for three reals", 9, "4294967296*20", "20,20,20"},
      {"huge repeat count of nulls", 9, "2147483648*", "/"},
      {"tabs and blanks around commas", 9, "\t10 ,\t10 ,  30", "10,10,30"},
      {"a megabyte of blanks before the value", 1, std::string(1 << 20, ' ') + "10", "10"},
      {"a megabyte of commas: a null value", 1, std::string(1 << 20, ','), "/"},
      {"D exponent", 1, "1D1", "10"},
      {"signs everywhere", 1, "+10.0E+00", "10"},
      {"value followed by junk after a blank", 3, "1 \xff\xfe junk", "1"},
      {"menu answer followed by more values", 10, "1 2 3", "1"},
  };
  for (const Row& row : rows) {
    const ProcessResult odd = run_timed(session_replacing(row.line, row.odd), row.name);
    const ProcessResult plain = run_program_process(session_replacing(row.line, row.plain));
    EXPECT_EQ(odd.status, plain.status) << row.name;
    EXPECT_TRUE(odd.out == plain.out) << row.name;
  }
}

TEST(BadInput, LineEndsCrLfAndAMissingLastLineEndReadLikeLf) {
  const ProcessResult& clean = clean_session();
  const ProcessResult crlf = run_timed(joined(session_lines, "\r\n"), "CR LF");
  EXPECT_EQ(crlf.status, 0);
  EXPECT_TRUE(crlf.out == clean.out);
  std::string unended = joined(session_lines);
  unended.pop_back();
  const ProcessResult last = run_timed(unended, "no final line end");
  EXPECT_EQ(last.status, 0);
  EXPECT_TRUE(last.out == clean.out);
}

// The input ends at every prompt, and in the middle of every answer.
TEST(BadInput, InputEndingInsideAnyPromptEndsTheRun) {
  const std::string full = joined(session_lines);
  std::vector<std::size_t> cuts = {0};
  for (std::size_t i = 0; i < full.size(); ++i) {
    if (full[i] != '\n') continue;
    cuts.push_back(i + 1);                               // after a whole line
    if (i + 2 < full.size()) cuts.push_back(i + 2);      // one character into the next
  }
  for (const std::size_t cut : cuts) {
    const std::string name = "input cut after " + std::to_string(cut) + " bytes";
    const ProcessResult result = run_timed(full.substr(0, cut), name);
    EXPECT_EQ(result.status, cut == 0 ? 1 : 0) << name << "\n" << result.err;
    if (cut > 0) {
      EXPECT_EQ(result.out.substr(result.out.size() - 28), "Stop - Program terminated.\r\n") << name;
    }
  }
}

// Streams that are not a session at all.
TEST(BadInput, ArbitraryStreamsEndTheRun) {
  struct Row {
    const char* name;
    std::string typed;
  } rows[] = {
      {"nothing", ""},
      {"NUL bytes only", std::string(10000, '\0')},
      {"NUL bytes in lines", joined(std::vector<std::string>(40, std::string(7, '\0')))},
      {"line ends only", std::string(5000, '\n')},
      {"CR only", std::string(5000, '\r')},
      {"a four-megabyte identifier, then the session",
       std::string(4 << 20, 'x') + "\n" + joined({session_lines.begin() + 1, session_lines.end()})},
      {"a four-megabyte line without a line end", std::string(4 << 20, '7')},
      {"slashes only", joined(std::vector<std::string>(200, "/"))},
      {"menu answers only", joined(std::vector<std::string>(200, "1"))},
  };
  for (const Row& row : rows) run_timed(row.typed, row.name);
  // Binary noise from a fixed linear congruential generator.
  uint32_t state = 12345;
  for (int sample = 0; sample < 8; ++sample) {
    std::string noise(4096, '\0');
    for (char& c : noise) {
      state = state * 1664525u + 1013904223u;
      c = static_cast<char>(state >> 24);
    }
    run_timed(noise, "binary noise " + std::to_string(sample));
  }
}

}  // namespace
}  // namespace terra
