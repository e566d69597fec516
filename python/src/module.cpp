#include "bindings.hpp"

PYBIND11_MODULE(_terra, module) {
  module.doc() = "Compiled part of the package terra: the engine, its tables and the named grounds.";
  terra::python::bind_grounds(module);
}
