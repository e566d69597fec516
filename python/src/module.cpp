#include "bindings.hpp"
#include "terra/terra.hpp"

PYBIND11_MODULE(_terra, module) {
  module.doc() = "Compiled part of the package terra: the engine, its tables, mixed paths and the named grounds.";
  // A refused input is the caller's error of value; its text names the quantity, the value and the rule.
  pybind11::register_local_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const terra::InvalidInput& refused) {
      PyErr_SetString(PyExc_ValueError, refused.what());
    }
  });
  terra::python::bind_grounds(module);
  terra::python::bind_results(module);
  terra::python::bind_engine(module);
}
