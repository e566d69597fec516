#pragma once

// The parts of the module terra._terra, each bound by its own file.

#include <pybind11/pybind11.h>

namespace terra::python {

void bind_grounds(pybind11::module_& module);
// DistanceRange and distances.
void bind_distances(pybind11::module_& module);
// Table, MixedPathTable and ComputationFault: the results as Python sees them.
void bind_results(pybind11::module_& module);
// Engine and table.
void bind_engine(pybind11::module_& module);
void bind_mixed_path(pybind11::module_& module);

}  // namespace terra::python
