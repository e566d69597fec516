#pragma once

namespace terra::batch {

// The whole command: reads the cases, computes them on the worker threads,
// writes their rows in input order and returns the exit status; once every
// row has been written and the output is in place, it ends the process with
// that status instead.
int run_batch(int argc, const char* const* argv);

}  // namespace terra::batch
