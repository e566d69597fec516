// terra-batch in bounded memory: a case file of any kind (a device, an
// endless pipe, a line of any length, any number of separators) is read in
// bounded memory and refused by its limit, and running out of memory is
// reported with status 4, an output file's temporary removed, as it is by
// every signal that ends a run.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include <unistd.h>

#include "support/program_process.hpp"

namespace terra::testing {
namespace {

namespace fs = std::filesystem;

constexpr long mib = 1024;  // in KiB

// The memory a short run needs.
long baseline_rss() {
  static const long rss = run_batch_process({"-"}, "freq\n1\n").max_rss_kib;
  return rss;
}

// The memory AddressSanitizer keeps of freed blocks (its quarantine) and
// their shadow, beyond what a run holds.
#if defined(__SANITIZE_ADDRESS__)
constexpr long sanitizer_slack_kib = 320 * mib;
#else
constexpr long sanitizer_slack_kib = 0;
#endif

// Under a limit of the address space, where the sanitizers' shadow memory
// allows one: an unbounded read would fail there rather than grow.
std::string address_space_limit(const char* kib) {
#if defined(__SANITIZE_ADDRESS__)
  (void)kib;
  return {};
#else
  return std::string("ulimit -v ") + kib;
#endif
}

TEST(BatchBoundedMemory, EveryKindOfCaseFileIsReadInBoundedMemory) {
  const std::string too_much =
      ": more than 67108864 bytes, the most a case file holds when it is not a regular file\n";
  const std::string long_line = "standard input line 2: a line may hold at most 65536 bytes, its line end not counted\n";
  struct Input {
    const char* name;
    ProcessSetup setup;
    std::string err;
    long rss_bound_mib;  // above the baseline
    bool later_line_computed;
  } inputs[] = {
      {"/dev/zero as the case file", {.arguments = {"/dev/zero"}}, "terra-batch: cannot read /dev/zero" + too_much,
       16, false},
      {"/dev/zero as standard input", {.input_path = "/dev/zero", .arguments = {"-"}},
       "terra-batch: cannot read standard input" + too_much, 16, false},
      {"endless short lines", {.input_command = "{ echo freq; yes 1; }", .arguments = {"-"}},
       "terra-batch: cannot read standard input" + too_much, 160, false},
      {"a 50 MB line", {.input_command = "{ echo id,freq; head -c 50000000 /dev/zero | tr '\\0' x; echo; echo a,1; }",
                        .arguments = {"-"}},
       "terra-batch: " + long_line, 16, true},
      {"50 million commas",
       {.input_command = "{ echo id,freq; head -c 50000000 /dev/zero | tr '\\0' ,; echo; echo a,1; }",
        .arguments = {"-"}},
       "terra-batch: " + long_line, 16, true},
  };
  for (Input& input : inputs) {
    input.setup.program = TERRA_BATCH_PATH;
    input.setup.shell_setup = address_space_limit("1000000");
    const ProcessResult result = run_process(input.setup);
    EXPECT_EQ(result.status, 2) << input.name;
    EXPECT_EQ(result.err, input.err) << input.name;
    EXPECT_EQ(result.out.find("\na,10,") != std::string::npos, input.later_line_computed) << input.name;
    EXPECT_LT(result.max_rss_kib, baseline_rss() + input.rss_bound_mib * mib + sanitizer_slack_kib) << input.name;
  }
}

// Under small limits of the address space, with many threads asked for:
// every run either completes or reports that memory ran out, with status 4;
// none aborts, and none leaves a temporary file beside its output.
TEST(BatchBoundedMemory, RunningOutOfMemoryIsReportedWithStatus4AndNoTemporaryIsLeft) {
#if defined(__SANITIZE_ADDRESS__)
  GTEST_SKIP() << "the sanitizers' shadow memory needs more address space than the limits here";
#endif
  char name[] = "/tmp/terra-batch-memory-XXXXXX";
  const fs::path folder = mkdtemp(name);
  std::string cases = "freq,ground,d_min,d_step,d_max\n";
  for (int i = 0; i < 600; ++i) cases += (i % 2 ? "1,sea,1,1,200\n" : "30,dry,10,10,2000\n");
  std::ofstream(folder / "cases.csv") << cases;
  const std::string output = (folder / "rows.csv").string();
  int out_of_memory = 0;
  for (const char* limit : {"30000", "60000", "120000", "250000"}) {
    for (const char* jobs : {"15", "1024"}) {
      fs::remove(output);
      const ProcessResult result =
          run_process({.shell_setup = address_space_limit(limit),
                       .program = TERRA_BATCH_PATH,
                       .arguments = {(folder / "cases.csv").string(), "--jobs", jobs, "--output", output}});
      const std::string at = std::string("ulimit -v ") + limit + ", --jobs " + jobs;
      if (result.status == 4) {
        ++out_of_memory;
        EXPECT_EQ(result.err, "terra-batch: out of memory; the output is not complete (an output file is not "
                              "created or replaced)\n")
            << at;
        EXPECT_FALSE(fs::exists(output)) << at;
      } else {
        EXPECT_EQ(result.status, 0) << at << "\n" << result.err;
      }
      std::vector<std::string> names;
      for (const auto& entry : fs::directory_iterator(folder)) names.push_back(entry.path().filename().string());
      EXPECT_EQ(names.size(), fs::exists(output) ? 2u : 1u) << at << ": a temporary file is left";
    }
  }
  EXPECT_GT(out_of_memory, 0) << "no limit was small enough to run out of memory";
  fs::remove_all(folder);
}

// A signal that ends a run, any but SIGKILL, leaves no temporary file: the
// run is stopped while it writes (a run this long is never done first), and
// ends with the signal's status.
TEST(BatchBoundedMemory, ASignalThatEndsARunLeavesNoTemporaryFile) {
  char name[] = "/tmp/terra-batch-signal-XXXXXX";
  const fs::path folder = mkdtemp(name);
  std::string cases = "freq,d_min,d_step,d_max\n";
  for (int i = 0; i < 400; ++i) cases += "1,1,0.5,10000\n";
  std::ofstream(folder / "long.csv") << cases;
  // (SIGINT and SIGQUIT are ignored by a job the shell starts in the
  // background, and stay ignored.)
  for (const char* signal_name : {"TERM", "HUP", "USR1", "ALRM", "XCPU", "ABRT"}) {
    const std::string script = "\"$0\" \"$1\" --jobs 2 --output \"$2\" & run=$!; sleep 0.3; kill -" +
                               std::string(signal_name) + " $run; wait $run";
    const ProcessResult result = run_process(
        {.program = "/bin/sh",
         .arguments = {"-c", script, TERRA_BATCH_PATH, (folder / "long.csv").string(), (folder / "rows.csv").string()}});
    EXPECT_GT(result.status, 128) << signal_name << "\n" << result.err;
    EXPECT_EQ(std::distance(fs::directory_iterator(folder), fs::directory_iterator{}), 1) << signal_name;
  }
  fs::remove_all(folder);
}

}  // namespace
}  // namespace terra::testing
