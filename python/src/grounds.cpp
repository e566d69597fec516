/*
 * Exposes the named grounds to Python as a read-only mapping, GROUNDS, from each name to a Ground
 * object with read-only properties. The class is registered before the mapping is filled, because
 * pybind11 cannot convert a Ground to Python until its type is known.
 */
#include <string>

#include "bindings.hpp"
#include "terra/grounds.hpp"

namespace py = pybind11;

namespace terra::python {

void bind_grounds(py::module_& module) {
  py::class_<Ground>(module, "Ground", "A ground type of the standard ground-wave curves.")
      .def_property_readonly("name", [](const Ground& g) { return std::string(g.name); },
                             "Short name, as terra.table(ground=...) accepts it.")
      .def_property_readonly("sigma_sm", [](const Ground& g) { return g.sigma_sm; }, "Conductivity in S/m.")
      .def_property_readonly("eps_r", [](const Ground& g) { return g.eps_r; }, "Relative permittivity.")
      .def_property_readonly("description", [](const Ground& g) { return std::string(g.description); },
                             "What the ground stands for, in words.")
      .def("__repr__", [](const Ground& g) {
        // Python's own repr quotes the name and writes the shortest digits that read back to the
        // same double: 5 appears as 5.0.
        return "Ground(name=" + py::repr(py::str(std::string(g.name))).cast<std::string>() +
               ", sigma_sm=" + py::repr(py::float_(g.sigma_sm)).cast<std::string>() +
               ", eps_r=" + py::repr(py::float_(g.eps_r)).cast<std::string>() + ")";
      });

  py::dict grounds;
  // A dict keeps insertion order, so iterating GROUNDS follows named_grounds.
  for (const Ground& ground : named_grounds()) grounds[py::str(std::string(ground.name))] = ground;
  // Read-only, so that no caller changes the constants under another.
  module.attr("GROUNDS") = py::module_::import("types").attr("MappingProxyType")(grounds);
}

}  // namespace terra::python
