// Input of any length is read in bounded memory: the identifier keeps only
// the start of its line, and a list-directed answer is read as a stream, so
// that blanks, commas and the discarded rest of a line are never held.
#include <gtest/gtest.h>

#include <string>

#include "support/program_process.hpp"

namespace terra {
namespace {

using testing::ProcessResult;
using testing::run_process;

constexpr long mib = 1024;  // in KiB

// "/" to every prompt from the frequency on, then stop.
const std::string keep_everything = "\\n/\\n/\\n/\\n/\\n/\\n/\\n/\\n/\\n/\\n3\\n";

// The same run on a short input: the memory any run needs.
long baseline_rss() {
  static const long rss = run_process({.typed = "T\n/\n/\n/\n/\n/\n/\n/\n/\n/\n3\n"}).max_rss_kib;
  return rss;
}

// 64 MiB in one line, where the whole line held in memory would show.
TEST(BoundedInput, ASixtyFourMegabyteLineReadsInBoundedMemory) {
  struct Row {
    const char* name;
    std::string command;
    std::string shown;  // in the report header
  } rows[] = {
      {"NUL bytes as the identifier", "{ head -c 67108864 /dev/zero; printf '" + keep_everything + "'; }",
       "HALO CALCULATION FOR                     \r\n"},
      {"blanks before the frequency",
       "{ printf 'T\\n'; head -c 67108864 /dev/zero | tr '\\0' ' '; printf '20" + keep_everything + "'; }",
       "FREQUENCY =  20.000 MHZ"},
  };
  for (const Row& row : rows) {
    const ProcessResult result = run_process({.input_command = row.command});
    EXPECT_EQ(result.status, 0) << row.name << "\n" << result.err;
    EXPECT_NE(result.out.find(row.shown), std::string::npos) << row.name;
    EXPECT_LT(result.max_rss_kib, baseline_rss() + 16 * mib) << row.name;
  }
}

// /dev/zero is one endless line: the program reads it until the time limit
// ends it, its memory flat (under a limit of the address space, where the
// sanitizers' shadow memory allows one).
TEST(BoundedInput, DevZeroIsReadUntilStoppedWithoutGrowing) {
#if defined(__SANITIZE_ADDRESS__)
  const std::string limit;
#else
  const std::string limit = "ulimit -v 65536";
#endif
  const ProcessResult result =
      run_process({.input_path = "/dev/zero", .shell_setup = limit, .time_limit = std::chrono::seconds(2)});
  EXPECT_TRUE(result.timed_out) << "status " << result.status << "\n" << result.err;
  EXPECT_EQ(result.err, "");
  EXPECT_LT(result.max_rss_kib, baseline_rss() + 16 * mib);
}

}  // namespace
}  // namespace terra
