#include "range_warning.hpp"

#include <charconv>
#include <string>

namespace py = pybind11;

namespace terra::python {
namespace {

// The shortest text that reads back as the single-precision value held.
std::string text(double value) {
  char digits[32];
  const auto written = std::to_chars(digits, digits + sizeof digits, static_cast<float>(value));
  return std::string(digits, written.ptr);
}

void warn(const std::string& what, const char* stated) {
  const py::object category = py::module_::import("terra").attr("RangeWarning");
  const std::string message = what + " is outside the stated range, " + stated + "; computed all the same";
  if (PyErr_WarnEx(category.ptr(), message.c_str(), 1) != 0) throw py::error_already_set();
}

}  // namespace

void warn_outside_stated_range(const Case& held, std::optional<double> nearest_km, std::optional<double> farthest_km) {
  if (held.freq_mhz < 0.03f || held.freq_mhz > 30.0f)
    warn("frequency " + text(held.freq_mhz) + " MHz", "0.03 to 30 MHz");
  if (held.h_upper_m > 20000.0f) warn("antenna height " + text(held.h_upper_m) + " m", "0 to 20 km");
  if (nearest_km && *nearest_km < 1.0f) warn("distance " + text(*nearest_km) + " km", "1 to 10 000 km");
  if (farthest_km && *farthest_km > 10000.0f) warn("distance " + text(*farthest_km) + " km", "1 to 10 000 km");
}

}  // namespace terra::python
