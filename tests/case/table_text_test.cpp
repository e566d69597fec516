// The public table text gives the console's report header: for each case, the
// lines the dialog prints after the distance prompt, through the column
// headings, byte for byte. (The rows are checked against the console's
// tables wherever support/engine_replay.hpp is used.)
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "support/scripted_run.hpp"
#include "support/table_rows.hpp"
#include "terra/table_text.hpp"

namespace terra::testing {
namespace {

struct HeaderCase {
  const char* name;
  const char* case_id;  // as typed, and as given to append_report_header
  const char* typed;    // the answers from the frequency to the higher height
  Case c;               // the same answers
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find('\n', start)) != std::string::npos; start = end + 1)
    lines.push_back(text.substr(start, end - start));
  EXPECT_EQ(start, text.size()) << "a line without its line feed";
  return lines;
}

// The console's header lines of the one table of a session: from the line
// after the distance prompt through the column headings.
std::vector<std::string> console_header(const std::string& output) {
  const std::vector<std::string> screen = screen_lines(output);
  std::vector<std::string> header;
  bool in_header = false;
  for (const std::string& line : screen) {
    if (in_header) header.push_back(line);
    if (line.starts_with("ENTER DISTANCE MIN")) in_header = true;
    if (in_header && line.find("DIS,KM") != std::string::npos) break;
  }
  return header;
}

TEST(TableText, ReportHeaderAndColumnHeadingsAreTheConsoles) {
  const HeaderCase cases[] = {
      {"start-up values", "DEFAULTS", "/\n/\n/\n/\n/\n/\n/\n/\n", Case{}},
      // Cut to its first 20 characters.
      {"identifier of 26 characters", "ABCDEFGHIJKLMNOPQRSTUVWXYZ", "/\n/\n/\n/\n/\n/\n/\n/\n", Case{}},
      {"empty identifier", "", "/\n/\n/\n/\n/\n/\n/\n/\n", Case{}},
      // Values held in single precision and rounded half up in their fields.
      {"horizontal over sea, high antennas", "SEA 30 MHZ", "29.9995\n2.345\n2\n1.3333\n4.99995\n80\n12.25\n20000\n",
       Case{29.9995, 2.345, Polarisation::horizontal, 1.3333, 4.99995, 80, 12.25, 20000}},
      {"low frequency, poor ground", "LF", "0.03\n1000\n1\n4\n0.00001\n1\n0\n0.05\n",
       Case{0.03, 1000, Polarisation::vertical, 4, 0.00001, 1, 0, 0.05}},
  };
  for (const HeaderCase& h : cases) {
    const std::string typed = std::string(h.case_id) + "\n" + h.typed + "10,10,10\n3\n";
    const std::vector<std::string> console = console_header(run_whole_program(typed).output);
    std::string text;
    append_report_header(text, h.case_id, h.c);
    append_column_header(text);
    ASSERT_FALSE(console.empty()) << h.name;
    EXPECT_EQ(lines_of(text), console) << h.name;
  }
}

TEST(TableText, ReportHeaderRefusesAPolarisationThatIsNeither) {
  std::string text;
  Case c;
  c.polarisation = static_cast<Polarisation>(3);
  EXPECT_THROW(append_report_header(text, "X", c), InvalidInput);
  EXPECT_TRUE(text.empty());
}

}  // namespace
}  // namespace terra::testing
