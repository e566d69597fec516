#include "range_warning.hpp"

#include <string>

#include "terra/stated_range.hpp"

namespace py = pybind11;

namespace terra::python {

void warn_outside_stated_range(const Case& held, std::optional<double> nearest_km, std::optional<double> farthest_km) {
  const py::object category = py::module_::import("terra").attr("RangeWarning");
  for (const std::string& line : outside_stated_range(held, nearest_km, farthest_km))
    if (PyErr_WarnEx(category.ptr(), line.c_str(), 1) != 0) throw py::error_already_set();
}

}  // namespace terra::python
