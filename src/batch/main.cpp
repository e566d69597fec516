#include <charconv>
#include <csignal>
#include <cstdlib>
#include <iostream>
#include <new>
#include <string_view>

#include <unistd.h>

#include "batch/input/command_line.hpp"
#include "batch/run/run_batch.hpp"

namespace {

// TERRA_BATCH_PROGRESS_DELAY_MS, when set to a whole number of
// milliseconds, is how long a run goes before its progress line first shows
// on a terminal (default one second); a test sets it to 0 to see the line
// at once. Any other value leaves the default.
terra::batch::RunSettings settings_from_environment() {
  terra::batch::RunSettings settings;
  if (const char* text = std::getenv("TERRA_BATCH_PROGRESS_DELAY_MS")) {
    const std::string_view given(text);
    unsigned delay_ms = 0;
    const auto [end, error] = std::from_chars(given.data(), given.data() + given.size(), delay_ms);
    if (error == std::errc() && end == given.data() + given.size() && !given.empty())
      settings.progress_delay = std::chrono::milliseconds(delay_ms);
  }
  return settings;
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe or an exceeded file-size limit is reported as a failed
  // write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  try {
    return terra::batch::run_batch(argc, argv, settings_from_environment());
  } catch (const std::bad_alloc&) {
    // Whatever was being written is left unfinished: an output file's
    // temporary has been removed on the way here.
    constexpr std::string_view report =
        "terra-batch: out of memory; the output is not complete (an output file is not created or replaced)\n";
    [[maybe_unused]] const ssize_t written = write(STDERR_FILENO, report.data(), report.size());
    return terra::batch::exit_status::output_failed;
  }
}
