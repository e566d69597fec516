#pragma once

#include <chrono>

#include "batch/run/progress.hpp"

namespace terra::batch {

// What the program's environment sets for a run (main reads it).
struct RunSettings {
  std::chrono::milliseconds progress_delay = default_progress_delay;  // before the first progress line
};

// The whole command: reads the cases, computes them on the worker threads,
// writes their rows in input order and returns the exit status.
int run_batch(int argc, const char* const* argv, const RunSettings& settings = {});

}  // namespace terra::batch
