#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "batch/output/output_rows.hpp"

namespace terra::batch {

// What the command line asks for.
struct Command {
  std::string case_file;  // empty: one case from the options; "-": standard input
  // The case options given, as (option, text), in the order of the help;
  // the options not given keep the dialog's start-up values.
  std::vector<std::pair<std::string, std::string>> case_options;
  std::string id;
  OutputLayout layout;
  std::string output_file;  // empty: standard output
  std::size_t jobs = 1;
};

// The exit statuses of the command.
namespace exit_status {
inline constexpr int ok = 0;
inline constexpr int bad_input = 2;
inline constexpr int fault = 3;
inline constexpr int output_failed = 4;
}  // namespace exit_status

// The parsed command, or the exit status after --help, --version or a
// malformed command line (whose message has gone to standard error).
struct ParsedCommand {
  std::optional<Command> command;
  int status = exit_status::ok;
};
ParsedCommand parse_command_line(int argc, const char* const* argv);

}  // namespace terra::batch
