// Standard output that cannot be written and standard input that cannot be
// read, as a user's shell or a full disk produces them: the run stops at
// once with a report that names the failure and an exit status of its own,
// never with the normal stop's 0.
#include <gtest/gtest.h>

#include <string>

#include "support/program_process.hpp"
#include "terra/console/console.hpp"

namespace terra {
namespace {

using testing::Output;
using testing::run_process;

// A case that would end with an arithmetic fault (1e-40 MHz overflows the
// ground term) if the run went on computing after its output was lost.
const std::string faulting_case = "LOST\n1e-40\n/\n/\n/\n/\n/\n/\n/\n/\n3\n";

// A table of 2000 rows, some 116 kB: many blocks of output.
const std::string long_table = "LONG\n/\n/\n/\n/\n/\n/\n/\n/\n1,1,2000\n3\n";

std::string output_report(const std::string& reason) {
  return "\r\nFatal output error: a write to the console (standard output) failed: " + reason + ".\r\n";
}

TEST(StreamFailures, AnOutputThatCannotBeWrittenStopsTheRun) {
  struct Row {
    const char* name;
    Output output;
    const char* reason;
  } rows[] = {
      {"/dev/full", Output::full_device, "No space left on device"},
      {"a closed standard output", Output::closed, "Bad file descriptor"},
      {"a pipe whose reader has gone", Output::broken_pipe, "Broken pipe"},
  };
  for (const Row& row : rows) {
    for (const std::string& typed : {faulting_case, long_table}) {
      const auto result = run_process({.typed = typed, .output = row.output});
      EXPECT_EQ(result.status, console::output_error_status) << row.name << "\n" << result.err;
      EXPECT_EQ(result.err, output_report(row.reason)) << row.name;
    }
  }
}

// A file-size limit (as a full file system) cuts the table mid-row: what was
// written is the exact start of the whole output, and the run says it failed.
TEST(StreamFailures, AFileSizeLimitMidTableIsReported) {
  const auto whole = run_process({.typed = long_table});
  ASSERT_EQ(whole.status, 0);
  // 32 blocks of the shell's unit: 16 or 32 kB, well inside the table.
  const auto cut = run_process({.typed = long_table, .shell_setup = "ulimit -f 32"});
  EXPECT_EQ(cut.status, console::output_error_status) << cut.err;
  EXPECT_EQ(cut.err, output_report("File too large"));
  EXPECT_GE(cut.out.size(), 16u * 1024u);
  EXPECT_LT(cut.out.size(), whole.out.size());
  EXPECT_TRUE(whole.out.compare(0, cut.out.size(), cut.out) == 0);
}

TEST(StreamFailures, AnInputThatCannotBeReadIsAFatalReadError) {
  const auto result = run_process({.input_path = TERRA_TEST_DATA_DIR});
  EXPECT_EQ(result.status, 1);
  EXPECT_EQ(result.err, "\r\nFatal input error: a read from the console (standard input) failed: Is a directory.\r\n");
  // Everything before the read reached the screen.
  EXPECT_TRUE(result.out.ends_with("ENTER CASE ID (<21 CHAR.)\r\n")) << result.out;
}

}  // namespace
}  // namespace terra
