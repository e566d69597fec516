#include <optional>

#include "bindings.hpp"
#include "results.hpp"
#include "terra/terra.hpp"
#include "terra/version.hpp"

PYBIND11_MODULE(_terra, module) {
  module.doc() = "Compiled part of the package terra: the engine, its tables, mixed paths and the named grounds.";
  // A refused input is the caller's error of value; its text names the
  // quantity, the value and the rule. A case whose derived quantities fault
  // has no rows yet.
  pybind11::register_local_exception_translator([](std::exception_ptr thrown) {
    try {
      if (thrown) std::rethrow_exception(thrown);
    } catch (const terra::InvalidInput& refused) {
      PyErr_SetString(PyExc_ValueError, refused.what());
    } catch (const terra::ArithmeticFault& fault) {
      terra::python::set_computation_fault(fault.what(), std::nullopt, {},
                                           pybind11::cast(terra::python::table_result(terra::Table{})));
    }
  });
  terra::python::bind_grounds(module);
  terra::python::bind_distances(module);
  terra::python::bind_results(module);
  terra::python::bind_engine(module);
  terra::python::bind_mixed_path(module);
  module.attr("FIELD_1KW_1KM_DBU") = terra::field_1kw_1km_dbu();
  module.attr("__version__") = TERRA_VERSION_STRING;
}
