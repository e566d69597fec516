#include "signal_check.hpp"

namespace py = pybind11;

namespace terra::python {

SignalCheck::SignalCheck()
    : main_thread_(PyThread_get_thread_ident() ==
                   py::module_::import("threading").attr("main_thread")().attr("ident").cast<unsigned long>()),
      last_check_(std::chrono::steady_clock::now()) {}

void SignalCheck::look_at_clock() {
  rows_ = 0;
  const auto now = std::chrono::steady_clock::now();
  if (now - last_check_ < check_interval) return;
  last_check_ = now;
  const py::gil_scoped_acquire with_gil;
  if (PyErr_CheckSignals() != 0) throw py::error_already_set();
}

}  // namespace terra::python
