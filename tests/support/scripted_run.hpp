#pragma once

#include <cstdint>
#include <memory>
#include <string>

#include "terra/case/run.hpp"

namespace terra::testing {

// What one scripted stretch of the program wrote and how it ended.
struct Transcript {
  std::string output;  // standard output, byte for byte
  int status = -1;     // exit status if the stretch ended the program, else -1
};

// Runs one dialog pass (menu_choice 2: new case) on run with the given typed
// lines, on a console of its own that starts with no open line.
Transcript run_dialog(Run& run, int32_t menu_choice, const std::string& typed);

// Runs the whole program on the typed lines (a pipe that then ends).
Transcript run_whole_program(const std::string& typed);

}  // namespace terra::testing
