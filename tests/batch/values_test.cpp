// The batch command's pure parts: values as typed, CSV fields both ways,
// the shortest number text and the progress line.
#include <gtest/gtest.h>

#include <bit>
#include <charconv>
#include <cmath>
#include <cstdint>
#include <random>

#include "batch/input/case_list.hpp"
#include "batch/input/csv.hpp"
#include "batch/output/number_text.hpp"
#include "batch/output/utf8_text.hpp"
#include "batch/run/progress.hpp"
#include "batch/input/values.hpp"

namespace terra::batch {
namespace {

// The whole field has to be the number: blanks and tabs around it are dropped, but anything left
// after the digits refuses it. The results are compared as doubles, so "1e-3" must give the double
// 0.001 and not its nearest single, about 0.00100000005.
TEST(BatchValues, NumbersAreWholeFiniteDecimalsInTheSingleRange) {
  struct Good {
    const char* text;
    double value;
  } good[] = {{"1", 1}, {" 2.5\t", 2.5}, {"-0", 0}, {"1e-3", 0.001}, {"3.4e38", 3.4e38}, {".5", 0.5}};
  for (const Good& g : good) EXPECT_EQ(parse_number(g.text), g.value) << g.text;
  for (const char* bad : {"", " ", "1,", "abc", "1.2.3", "inf", "-inf", "nan", "0x10", "1 2", "+"}) {
    EXPECT_THROW(parse_number(bad), BadValue) << bad;
  }
  // 1e39 still fits a double and 1e400 does not. Both must end in the same message, so the limit
  // applied is the largest single, about 3.4e38.
  for (const char* beyond : {"1e39", "-1e39", "1e400"}) {
    try {
      parse_number(beyond);
      ADD_FAILURE() << beyond;
    } catch (const BadValue& e) {
      EXPECT_NE(std::string(e.what()).find("beyond the single-precision range"), std::string::npos) << beyond;
    }
  }
}

TEST(BatchValues, PolarisationDistancesAndPaths) {
  // Case and surrounding blanks do not matter, but the codes 1 and 2 are matched as text: "1.0" is
  // refused although it equals 1, and so is the partial word "vert".
  for (const char* v : {"vertical", "V", "v", "1", " Vertical "})
    EXPECT_EQ(parse_polarisation(v), Polarisation::vertical) << v;
  for (const char* h : {"horizontal", "H", "h", "2"}) EXPECT_EQ(parse_polarisation(h), Polarisation::horizontal);
  for (const char* bad : {"", "0", "3", "1.0", "vert", "x"}) EXPECT_THROW(parse_polarisation(bad), BadValue) << bad;

  // One number is a table of one row: it becomes both first and last distance, and the second
  // argument only fills the step.
  const DistanceRange one = parse_distances("5", 10);
  EXPECT_EQ(one.first_km, 5);
  EXPECT_EQ(one.step_km, 10);
  EXPECT_EQ(one.last_km, 5);
  const DistanceRange range = parse_distances("1, 2 ,3", 10);
  EXPECT_EQ(range.first_km, 1);
  EXPECT_EQ(range.step_km, 2);
  EXPECT_EQ(range.last_km, 3);
  // Only one or three numbers will do. An empty place, as in "1,,3", is an error here, while the
  // console's dialog keeps the stored value for it.
  for (const char* bad : {"1,2", "1,2,3,4", "", "1,,3"}) EXPECT_THROW(parse_distances(bad, 10), BadValue) << bad;

  // Commas part the sections, and a colon parts a section's ground from its length. The ground is
  // a known name, here sea for 5 S/m and 70, or conductivity/permittivity.
  const std::vector<PathSection> path = parse_path("sea:20, 0.01/15:30.5");
  ASSERT_EQ(path.size(), 2u);
  EXPECT_EQ(path[0].sigma_sm, 5);
  EXPECT_EQ(path[0].eps_r, 70);
  EXPECT_EQ(path[0].length_km, 20);
  EXPECT_EQ(path[1].sigma_sm, 0.01);
  EXPECT_EQ(path[1].eps_r, 15);
  EXPECT_EQ(path[1].length_km, 30.5);
  for (const char* bad : {"sea", "mars:3", "sea:x", "0.01/:3", "sea:20,", "1/2/3:4"})
    EXPECT_THROW(parse_path(bad), BadValue) << bad;
}

TEST(BatchCsv, FieldsSplitAndQuoteBothWays) {
  EXPECT_EQ(split_csv_line(R"(a,"b,c","d""e",, f ," g ")"),
            (std::vector<std::string>{"a", "b,c", "d\"e", "", "f", " g "}));
  EXPECT_EQ(split_csv_line(""), (std::vector<std::string>{""}));
  EXPECT_EQ(split_csv_line(R"( "q" ,x)"), (std::vector<std::string>{"q", "x"}));
  EXPECT_THROW(split_csv_line(R"("open)"), BadValue);
  EXPECT_THROW(split_csv_line(R"("closed"after,x)"), BadValue);

  const std::vector<std::string> texts{"plain", "with, comma", "a \"quote\"", " blank", "  both  ", ""};
  std::string line = csv_field(texts[0]);
  for (std::size_t i = 1; i < texts.size(); ++i) {
    line += ',';
    line += csv_field(texts[i]);
  }
  EXPECT_EQ(csv_field("plain"), "plain");
  EXPECT_EQ(csv_field("a \"quote\""), "\"a \"\"quote\"\"\"");
  EXPECT_EQ(split_csv_line(line), texts);
  // A control character has no escape in CSV: it is written as U+FFFD.
  EXPECT_EQ(csv_field("line\nend\r"), "line\uFFFDend\uFFFD");
  EXPECT_EQ(csv_field(std::string("\tnul\0", 5)), "\uFFFDnul\uFFFD");
}

// Ill-formed sequences become one U+FFFD for each longest start of a
// well-formed sequence, as Python's errors="replace" decodes them (the
// expected texts are its own); controls are kept in the well-formed text
// and replaced in the visible one.
TEST(BatchText, IllFormedUtf8AndControlCharactersAreReplaced) {
  struct Text {
    std::string given, well_formed, visible;
  } texts[] = {
      {"plain ASCII", "plain ASCII", "plain ASCII"},
      {"\xC3\xA9 \xE2\x82\xAC \xF0\x9F\x98\x80 \xC2\xA0", "\u00E9 \u20AC \U0001F600 \u00A0", "\u00E9 \u20AC \U0001F600 \u00A0"},
      {"\xFF", "\uFFFD", "\uFFFD"},
      {"a\xC3", "a\uFFFD", "a\uFFFD"},
      {"\xE0\x80\x80", "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"},          // overlong
      {"\xED\xA0\x80", "\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD"},          // a surrogate
      {"\xF4\x90\x80\x80", "\uFFFD\uFFFD\uFFFD\uFFFD", "\uFFFD\uFFFD\uFFFD\uFFFD"},  // beyond U+10FFFF
      {"\xE2\x82x", "\uFFFDx", "\uFFFDx"},
      {"\xF0\x9F\x98", "\uFFFD", "\uFFFD"},
      {std::string("a\tb\0c\x7F\xC2\x85", 8), std::string("a\tb\0c\x7F\xC2\x85", 8), "a\uFFFDb\uFFFDc\uFFFD\uFFFD"},
  };
  for (const Text& t : texts) {
    EXPECT_EQ(well_formed_utf8(t.given), t.well_formed) << t.given;
    EXPECT_EQ(visible(t.given), t.visible) << t.given;
  }
  std::string kept;
  append_visible(kept, "two\nlines\r", true);
  EXPECT_EQ(kept, "two\nlines\uFFFD");
}

TEST(BatchCsv, CaseFileFromASpreadsheetWithAByteOrderMarkAndLineEnds) {
  const CaseRequest base = *options_case(Command{}).spec;
  const CaseFile file = read_case_file("\xEF\xBB\xBFid,freq,ground\r\nA,1,sea\r\n\r\n,2,\r\n", "cases.csv", base);
  ASSERT_TRUE(file.header_errors.empty()) << file.header_errors.front();
  ASSERT_EQ(file.entries.size(), 2u);
  EXPECT_EQ(file.entries[0].spec->label, "A");
  EXPECT_EQ(file.entries[0].spec->inputs.sigma_sm, 5);
  EXPECT_EQ(file.entries[1].spec->label, "4");
  EXPECT_EQ(file.entries[1].spec->inputs.freq_mhz, 2);
  EXPECT_EQ(file.entries[1].spec->inputs.sigma_sm, base.inputs.sigma_sm);
  EXPECT_EQ(file.entries[1].spec->origin, "cases.csv line 4");
}

TEST(BatchNumbers, ShortestTextReadsBackToTheSameSingle) {
  struct Example {
    float value;
    // The text is the shortest that reads back to the same single, not the digits in the source:
    // 0.0099999998f is the single nearest 0.01. 1e-05 wins over 0.00001 by length.
    const char* text;
  } examples[] = {{0.1f, "0.1"}, {1e-5f, "1e-05"}, {100.0f, "100"}, {89.53545f, "89.53545"},
                  {-0.0050520026f, "-0.0050520026"}, {0.0099999998f, "0.01"}, {0.0f, "0"}, {-0.0f, "-0"}};
  for (const Example& e : examples) {
    std::string text;
    append_shortest(text, e.value);
    EXPECT_EQ(text, e.text);
  }
  // Every kind of finite single, subnormals included.
  std::mt19937 bits(12345);
  for (int i = 0; i < 200000; ++i) {
    const auto value = std::bit_cast<float>(static_cast<uint32_t>(bits()));
    if (!std::isfinite(value)) continue;
    std::string text;
    append_shortest(text, value);
    float back = 0;
    const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), back);
    ASSERT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
    // Comparing bits rather than values also tells -0 from 0.
    ASSERT_EQ(std::bit_cast<uint32_t>(back), std::bit_cast<uint32_t>(value)) << text;
  }
}

TEST(BatchProgress, LineShowsCasesRateAndTimeLeft) {
  EXPECT_EQ(progress_text(0, 10, 1.5), "0 of 10 cases");
  // 5 cases in 2.0 s are 2.5 a second, so the 5 left need 2 s. With none done there is no rate to
  // divide by, and only the count is shown.
  EXPECT_EQ(progress_text(5, 10, 2.0), "5 of 10 cases, 2.5 cases/s, 2 s left");
  EXPECT_EQ(progress_text(300, 300, 12.0), "300 of 300 cases, 25.0 cases/s, 0 s left");
}

}  // namespace
}  // namespace terra::batch
