#include "results.hpp"

#include <pybind11/stl.h>

#include "bindings.hpp"

namespace terra::python {
namespace {

// terra.ComputationFault, created once with the module and kept for its lifetime.
py::handle computation_fault;

constexpr const char* computation_fault_doc =
    "A table ended by an arithmetic fault (invalid operation, division by zero, overflow) or by the\n"
    "error function's stop, where the console program would stop.\n\n"
    "Attributes:\n"
    "    fault: what ended the table, in words, e.g. 'division by zero'.\n"
    "    d_km: the distance in km whose computation faulted (None for a case that faults before any\n"
    "        distance).\n"
    "    table: the rows computed before it, a terra.Table (or terra.MixedPathTable).\n"
    "    stop_lines: the console lines written at the faulted distance.";

}  // namespace

// Leaves the error pending in the interpreter and returns normally, as an exception translator
// needs; code that must unwind calls raise_computation_fault instead. The interpreter lock must be
// held, as Python objects are created here.
void set_computation_fault(const std::string& fault, std::optional<double> d_km,
                           const std::vector<std::string>& stop_lines, py::object rows) {
  // repr gives the shortest digits that read back to the same double: "division by zero" with 12.5
  // becomes "division by zero at 12.5 km". Without a distance the fault stands alone.
  const std::string where = d_km ? " at " + py::repr(py::float_(*d_km)).cast<std::string>() + " km" : "";
  // Calling the class makes the instance first, so that its attributes are in place before it
  // becomes the current error.
  py::object error = py::reinterpret_borrow<py::object>(computation_fault)(fault + where);
  error.attr("fault") = fault;
  error.attr("d_km") = py::cast(d_km);
  error.attr("table") = std::move(rows);
  error.attr("stop_lines") = py::cast(stop_lines);
  // PyErr_SetObject takes its own references, so error may go out of scope here.
  PyErr_SetObject(computation_fault.ptr(), error.ptr());
}

void raise_computation_fault(const std::string& fault, std::optional<double> d_km,
                             const std::vector<std::string>& stop_lines, py::object rows) {
  set_computation_fault(fault, d_km, stop_lines, std::move(rows));
  // error_already_set picks up the pending Python error when it is constructed, so the line above
  // must have set one.
  throw py::error_already_set();
}

py::array object_array(py::ssize_t n) { return py::module_::import("numpy").attr("full")(n, py::none(), "O"); }

void set_object(py::array& array, py::ssize_t i, py::object value) {
  PyObject*& held = static_cast<PyObject**>(array.mutable_data())[i];
  Py_XDECREF(held);
  held = value.release().ptr();
}

const char* representation_name(const std::optional<Method>& method) {
  if (!method) return "";
  return *method == Method::residue_series ? "residue_series" : "contour_integral";
}

TableArrays table_result(const Table& table, Accuracy accuracy) {
  TableArrays arrays;
  fill_columns(arrays, table.rows);
  if (accuracy == Accuracy::exact) fill_exact_columns(arrays, table.rows);
  return complete_or_raise(table, std::move(arrays));
}

void bind_results(py::module_& module) {
  py::class_<TableArrays>(module, "Table",
                          "The rows of a table as numpy arrays, one element per distance, in the order computed.")
      .def_readonly("d_km", &TableArrays::d_km, "Distance in km.")
      .def_readonly("e_dbu", &TableArrays::e_dbu,
                    "Field strength in dB(uV/m) for the case's ERP; NaN where |W| is below the single-precision "
                    "range.")
      .def_readonly("tx_loss_db", &TableArrays::tx_loss_db, "Transmission loss in dB; NaN likewise.")
      .def_readonly("fs_loss_db", &TableArrays::fs_loss_db, "Free-space transmission loss in dB.")
      .def_readonly("db_atten", &TableArrays::db_atten, "20 log10 |W| in dB; NaN likewise.")
      .def_readonly("w", &TableArrays::w,
                    "Complex attenuation factor W, the field relative to that over a perfectly conducting plane.")
      .def_readonly("method", &TableArrays::method,
                    "Calculation method of each distance: 1 ray optics, 2 flat earth, 3 flat earth with curvature "
                    "correction, 4 small-distance series, 5 residue series, 6 contour integral; 0 in a mixed "
                    "path beyond its first section: a sum of several grounds' fields, no single method.")
      .def_readonly("diagnostics", &TableArrays::diagnostics,
                    "Diagnostic lines of each distance: an object array whose element i is the tuple of the "
                    "console lines written at d_km[i] (empty for none).")
      .def_readonly("representation", &TableArrays::representation,
                    "Of an exact table: a string array of 'residue_series' or 'contour_integral', the "
                    "representation of the attenuation function that served each row ('' beyond a mixed "
                    "path's first section); None otherwise.")
      .def_readonly("error_estimate", &TableArrays::error_estimate,
                    "Of an exact table: the estimated relative error of each row's W (1: no digit known, W = 0 "
                    "and the decibel values NaN; of a mixed path's field, half the sum of its terms'); None "
                    "otherwise.")
      .def_readonly("within_domain", &TableArrays::within_domain,
                    "Of an exact table: True where k d >= 10 and (h_lower + h_upper)/d <= 0.1, the domain of the "
                    "small-angle theory (outside it the row is computed all the same); None otherwise.")
      .def("__len__", [](const TableArrays& t) { return t.d_km.size(); })
      .def("__repr__", [](const TableArrays& t) {
        return "<terra.Table of " + std::to_string(t.d_km.size()) + " rows>";
      });

  py::class_<MixedPathArrays, TableArrays>(
      module, "MixedPathTable",
      "The rows of a mixed path as numpy arrays: the columns of a terra.Table, where beyond the\n"
      "first section w is NaN and the method 0, a sum of several grounds' fields with no single\n"
      "method (the sums give a field strength, not a phase).")
      .def_readonly("section_end", &MixedPathArrays::section_end, "True where the distance ends a section.")
      .def("__repr__", [](const MixedPathArrays& t) {
        return "<terra.MixedPathTable of " + std::to_string(t.d_km.size()) + " rows>";
      });

  computation_fault = PyErr_NewExceptionWithDoc("terra.ComputationFault", computation_fault_doc,
                                                PyExc_ArithmeticError, nullptr);
  module.attr("ComputationFault") = computation_fault;
}

}  // namespace terra::python
