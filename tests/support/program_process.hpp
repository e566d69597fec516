#pragma once

#include <chrono>
#include <cstddef>
#include <string>
#include <vector>

namespace terra::testing {

// What the built terra program did as a process.
struct ProcessResult {
  std::string out;          // standard output (empty unless it went to a file)
  std::string err;          // standard error
  int status = -1;          // exit status, or 128 + the signal that ended it
  bool timed_out = false;   // still running at the time limit, then killed
  long max_rss_kib = 0;     // peak resident memory of the largest process of the run
};

// Where the program's standard output goes.
enum class Output {
  file,         // a file, read back into ProcessResult::out
  full_device,  // /dev/full: every write fails with ENOSPC
  closed,       // no descriptor 1 at all
  broken_pipe,  // a pipe whose reader has gone
};

struct ProcessSetup {
  std::string typed{};          // standard input, unless one of the two below is given
  std::string input_path{};     // a file, device or directory to read instead
  std::string input_command{};  // an sh command whose output is piped in instead
  Output output = Output::file;
  std::string shell_setup{};  // sh commands run before the program (ulimit, ...)
  std::chrono::milliseconds time_limit{60000};
  std::string program{};                 // the program to run; empty: terra
  std::vector<std::string> arguments{};  // its command line after its name
};

ProcessResult run_process(const ProcessSetup& setup);

// The bytes of a file the program wrote (empty if there is none).
std::string file_contents(const std::string& path);

// How often part occurs in text (overlaps counted).
std::size_t occurrences(const std::string& text, const std::string& part);

// The program run on the given standard input, output to a file.
ProcessResult run_program_process(const std::string& typed);

// terra-batch run with the given arguments and standard input.
ProcessResult run_batch_process(std::vector<std::string> arguments, const std::string& typed = "");

}  // namespace terra::testing
