#pragma once

#include <string>

namespace terra::testing {

// The built terra program run as a process on the given standard input.
struct ProcessResult {
  std::string out;  // standard output
  std::string err;  // standard error
  int status = -1;  // exit status
};
ProcessResult run_program_process(const std::string& typed);

}  // namespace terra::testing
