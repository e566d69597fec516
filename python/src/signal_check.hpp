#pragma once

// Ctrl-C during a computation that runs without the GIL: Python's handler
// only notes the signal, and runs when the main thread next holds the GIL.

#include <pybind11/pybind11.h>

#include <chrono>

namespace terra::python {

// Called after each row of a table (a terra::RowWatch), runs the signal
// handlers that Python has pending about every check_interval: it takes the
// GIL for them, and throws what they raise (KeyboardInterrupt) as
// pybind11::error_already_set, which ends the table. It reads the clock only
// every rows_per_clock rows, a fraction of a percent of the cheapest rows.
// Signal handlers run in the main thread alone: in another it does nothing.
class SignalCheck {
 public:
  SignalCheck();  // with the GIL held
  void operator()() {
    if (main_thread_ && ++rows_ == rows_per_clock) look_at_clock();
  }

 private:
  static constexpr unsigned rows_per_clock = 16;
  static constexpr std::chrono::milliseconds check_interval{10};

  void look_at_clock();

  bool main_thread_;
  unsigned rows_ = 0;
  std::chrono::steady_clock::time_point last_check_;
};

}  // namespace terra::python
