/*
 * Runs one dialog pass or the whole program on typed text held in a string, and returns the
 * captured output with the exit status.
 */
#include "support/scripted_run.hpp"

#include <sstream>

#include "terra/case/dialog.hpp"
#include "terra/console/console.hpp"

namespace terra::testing {

Transcript run_dialog(Run& run, int32_t menu_choice, const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  Transcript transcript;
  {
    // The console is gone before the output is read. A ProgramExit ends the pass early, and the
    // text written until then is kept.
    console::Console console(in, out, false);
    try {
      parameter_dialog(menu_choice, run, console);
    } catch (const console::ProgramExit& exit) {
      transcript.status = exit.status;
    }
  }
  transcript.output = out.str();
  return transcript;
}

Transcript run_whole_program(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  Transcript transcript;
  transcript.status = run_program(in, out, false);
  transcript.output = out.str();
  return transcript;
}

}  // namespace terra::testing
