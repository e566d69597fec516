#pragma once

// Tables as Python sees them: numpy arrays with one element per row, and the
// exception that carries the rows of a table that a fault ended.

#include <pybind11/numpy.h>
#include <pybind11/pybind11.h>

#include <complex>
#include <cstdint>
#include <limits>
#include <optional>
#include <string>
#include <vector>

#include "terra/terra.hpp"

namespace terra::python {

namespace py = pybind11;

// The columns of a table. A decibel value that is absent (|W| below the
// single-precision range) is NaN.
struct TableArrays {
  py::array_t<double> d_km, e_dbu, tx_loss_db, fs_loss_db, db_atten;
  py::array_t<std::complex<double>> w;
  py::array_t<int32_t> method;  // code 1 to 6; 0 for a mixed path's sum of several grounds
  py::array diagnostics;        // objects: a tuple of the console lines written at each distance
  // Of an exact table (None otherwise): the representation of each row
  // ("residue_series" or "contour_integral"), its relative error estimate and
  // whether it lies within the theory's domain.
  py::object representation = py::none(), error_estimate = py::none(), within_domain = py::none();
};

inline constexpr double absent = std::numeric_limits<double>::quiet_NaN();

inline double value_or_absent(const std::optional<double>& value) { return value.value_or(absent); }
inline std::complex<double> value_or_absent(const std::complex<double>& w) { return w; }
inline std::complex<double> value_or_absent(const std::optional<std::complex<double>>& w) {
  return w.value_or(std::complex<double>(absent, absent));
}
inline int32_t method_code(Method method) { return static_cast<int32_t>(method); }
inline int32_t method_code(const std::optional<Method>& method) { return method ? method_code(*method) : 0; }

// An array of n Python objects, each None, for the caller to fill with set_object.
py::array object_array(py::ssize_t n);
// Puts value at index i of an object array, in place of what it held.
void set_object(py::array& array, py::ssize_t i, py::object value);

// The columns of rows of the engine's tables (homogeneous or mixed-path).
template <class RowType>
void fill_columns(TableArrays& out, const std::vector<RowType>& rows) {
  const auto n = static_cast<py::ssize_t>(rows.size());
  out.d_km = py::array_t<double>(n);
  out.e_dbu = py::array_t<double>(n);
  out.tx_loss_db = py::array_t<double>(n);
  out.fs_loss_db = py::array_t<double>(n);
  out.db_atten = py::array_t<double>(n);
  out.w = py::array_t<std::complex<double>>(n);
  out.method = py::array_t<int32_t>(n);
  auto d_km = out.d_km.mutable_unchecked<1>();
  auto e_dbu = out.e_dbu.mutable_unchecked<1>();
  auto tx_loss_db = out.tx_loss_db.mutable_unchecked<1>();
  auto fs_loss_db = out.fs_loss_db.mutable_unchecked<1>();
  auto db_atten = out.db_atten.mutable_unchecked<1>();
  auto w = out.w.mutable_unchecked<1>();
  auto method = out.method.mutable_unchecked<1>();
  out.diagnostics = object_array(n);
  const py::tuple none_written;
  for (py::ssize_t i = 0; i < n; ++i) {
    const RowType& row = rows[static_cast<std::size_t>(i)];
    d_km(i) = row.d_km;
    e_dbu(i) = value_or_absent(row.e_dbu);
    tx_loss_db(i) = value_or_absent(row.tx_loss_db);
    fs_loss_db(i) = row.fs_loss_db;
    db_atten(i) = value_or_absent(row.db_atten);
    w(i) = value_or_absent(row.w);
    method(i) = method_code(row.method);
    set_object(out.diagnostics, i, row.diagnostics.empty() ? none_written : py::tuple(py::cast(row.diagnostics)));
  }
}

// The representation that served an exact row, which its method names, or
// "" for a mixed-path row beyond its first section.
const char* representation_name(const std::optional<Method>& method);

// The exact columns of exact rows (homogeneous or mixed-path).
template <class RowType>
void fill_exact_columns(TableArrays& out, const std::vector<RowType>& rows) {
  const auto n = static_cast<py::ssize_t>(rows.size());
  py::array representation = object_array(n);
  py::array_t<double> error_estimate(n);
  py::array_t<bool> within_domain(n);
  auto error = error_estimate.mutable_unchecked<1>();
  auto within = within_domain.mutable_unchecked<1>();
  for (py::ssize_t i = 0; i < n; ++i) {
    const RowType& row = rows[static_cast<std::size_t>(i)];
    const ExactEstimate& e = *row.exact;
    set_object(representation, i, py::str(representation_name(std::optional<Method>(row.method))));
    error(i) = e.relative_error;
    within(i) = e.within_domain;
  }
  out.representation = representation.attr("astype")("U");
  out.error_estimate = std::move(error_estimate);
  out.within_domain = std::move(within_domain);
}

// Sets terra.ComputationFault as the error of the call, for a table that a
// fault or a stop ended at d_km (none for a case that faults before its
// first distance), with the rows computed before it.
void set_computation_fault(const std::string& fault, std::optional<double> d_km,
                           const std::vector<std::string>& stop_lines, py::object rows);

// The same, raised.
[[noreturn]] void raise_computation_fault(const std::string& fault, std::optional<double> d_km,
                                          const std::vector<std::string>& stop_lines, py::object rows);

// The columns of a complete table; for a table that a fault or a stop
// ended, the fault raised with them.
template <class TableType, class Arrays>
Arrays complete_or_raise(const TableType& table, Arrays arrays) {
  if (table.status != TableStatus::complete)
    raise_computation_fault(table.fault, table.fault_d_km, table.stop_lines, py::cast(std::move(arrays)));
  return arrays;
}

// terra.Table of the engine's table, or the fault raised.
TableArrays table_result(const Table& table, Accuracy accuracy = Accuracy::standard);

// A mixed-path table: the columns of a table, where W is NaN and the method 0
// beyond the first section, and whether each distance ends a section.
struct MixedPathArrays : TableArrays {
  py::array_t<bool> section_end;
};

}  // namespace terra::python
