#pragma once

#include <chrono>
#include <string>

#include "support/program_process.hpp"

namespace terra::testing {

// A run of the program with a pseudo-terminal as its standard input, in the
// terminal's default canonical mode, where byte 4 (^D) is the end-of-file
// key; standard output and error go to files.
struct TerminalSession {
  std::string typed{};               // the keystrokes, written at once
  std::string hang_up_when_shown{};  // the terminal goes away once the output shows this
  // Whether the program is stopped (SIGSTOP) while the terminal goes away.
  // A read that is waiting at the hang-up fails (EIO); one made after it
  // meets an end of file, and so does every later read.
  bool stopped_at_hang_up = false;
  std::chrono::milliseconds time_limit{10000};
};

struct TerminalResult {
  ProcessResult process;
  bool hung_up = false;
  std::chrono::milliseconds ran_after_hang_up{0};
};

TerminalResult run_at_terminal(const TerminalSession& session);

}  // namespace terra::testing
