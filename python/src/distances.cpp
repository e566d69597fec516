#include <string>

#include "arguments.hpp"
#include "bindings.hpp"

namespace terra::python {
namespace {

DistanceRange distances(const Number& first_km, const Number& step_km, const Number& last_km) {
  return {number_argument("first_km", first_km.object), number_argument("step_km", step_km.object),
          number_argument("last_km", last_km.object)};
}

std::string number_text(double value) { return py::repr(py::float_(value)).cast<std::string>(); }

}  // namespace

void bind_distances(py::module_& module) {
  py::class_<DistanceRange>(module, "DistanceRange",
                            "The distances of a table as a range, made by terra.distances(first_km, step_km, "
                            "last_km).")
      .def_readonly("first_km", &DistanceRange::first_km, "The first distance in km.")
      .def_readonly("step_km", &DistanceRange::step_km, "The increment in km.")
      .def_readonly("last_km", &DistanceRange::last_km, "The distance in km that the range does not go beyond.")
      .def("__repr__", [](const DistanceRange& range) {
        return "terra.distances(" + number_text(range.first_km) + ", " + number_text(range.step_km) + ", " +
               number_text(range.last_km) + ")";
      });
  module.def("distances", &distances, py::arg("first_km"), py::arg("step_km"), py::arg("last_km"),
             "The distances first_km, first_km + step_km, ... up to last_km, in km, walked as the console\n"
             "walks them: the distance accumulated in single precision, each step rounded as it is added.\n"
             "Give it as d_km to terra.table, Engine.table or terra.mixed_path. first_km and step_km must\n"
             "be > 0; the table that walks the range refuses them with ValueError.\n\n"
             "Raises TypeError for an argument that is not a real number.");
}

}  // namespace terra::python
