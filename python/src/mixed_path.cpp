/*
 * Offers the mixed-path computation to Python as the function mixed_path. The Python arguments are
 * first turned into C++ values: the case, a PathSection for each section, and the distances. The
 * table is then computed with the interpreter lock released, and its rows are copied into numpy
 * arrays once the lock is held again. A table that did not complete leaves as an exception
 * carrying those arrays.
 */
#include "terra/mixed_path.hpp"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "arguments.hpp"
#include "bindings.hpp"
#include "docstrings.hpp"
#include "results.hpp"

namespace terra::python {
namespace {

// One section: (ground, length_km), the ground a name or a pair
// (sigma_sm, eps_r); or (sigma_sm, eps_r, length_km).
PathSection section_argument(const py::handle& section) {
  // Throws whenever it is called, so the code after a call may rely on the shape just tested; the
  // translator in module.cpp turns InvalidInput into a ValueError.
  const auto refuse = [&] {
    throw InvalidInput("sections", "a path section is (ground, length_km) or (sigma_sm, eps_r, length_km), got " +
                       py::repr(section).cast<std::string>());
  };
  // A Python string is itself a sequence, so without the second test "ab" would pass as a section
  // of two parts.
  if (!py::isinstance<py::sequence>(section) || py::isinstance<py::str>(section)) refuse();
  const auto parts = section.cast<py::sequence>();
  if (parts.size() == 3) return {parts[0].cast<double>(), parts[1].cast<double>(), parts[2].cast<double>()};
  if (parts.size() != 2) refuse();
  const py::object ground = parts[0];
  const double length_km = parts[1].cast<double>();
  // Three spellings meet in one PathSection: ("sea", 20) takes sigma_sm and eps_r from the name,
  // while ((5, 80), 20) and (5, 80, 20) both become {5, 80, 20}.
  if (py::isinstance<py::str>(ground)) {
    const GroundConstants named = ground_arguments(ground.cast<std::string>(), std::nullopt, std::nullopt);
    return {named.sigma_sm, named.eps_r, length_km};
  }
  const auto constants = ground.cast<std::pair<double, double>>();
  return {constants.first, constants.second, length_km};
}

MixedPathArrays mixed_path(double freq_mhz, const py::iterable& sections, double erp_kw,
                           const py::object& polarisation, double k_factor, double h_lower_m, double h_upper_m,
                           const py::object& d_km) {
  const Case c = case_arguments(freq_mhz, erp_kw, polarisation, k_factor, std::nullopt, std::nullopt,
                                std::nullopt, h_lower_m, h_upper_m);
  std::vector<PathSection> path;
  for (const py::handle section : sections) path.push_back(section_argument(section));
  const Distances distances = distances_argument(d_km);
  const MixedPathTable table = [&] {
    // Other Python threads can run during the computation. Nothing inside this lambda may touch a
    // Python object, which is why the sections and distances are converted before it and the
    // arrays filled after it.
    const py::gil_scoped_release without_gil;
    Engine engine;
    return std::visit([&](const auto& asked) { return mixed_path_table(engine, c, path, asked); }, distances);
  }();
  MixedPathArrays arrays;
  fill_columns(arrays, table.rows);
  arrays.section_end = py::array_t<bool>(static_cast<py::ssize_t>(table.rows.size()));
  auto section_end = arrays.section_end.mutable_unchecked<1>();
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    section_end(static_cast<py::ssize_t>(i)) = table.rows[i].section_end;
  }
  // The arrays must be full before this call, since a table ended by a fault hands them to the
  // exception.
  return complete_or_raise(table, std::move(arrays));
}

}  // namespace

void bind_mixed_path(py::module_& module) {
  const Case start_up;
  const std::string doc =
      std::string("Field strength along a path of several grounds, by Millington's method: the mean of the\n") +
      "forward and the reverse sums of the homogeneous grounds' fields.\n\n"
      "Arguments:\n" + docs::radio +
      "    sections: the grounds from the transmitter on, each (ground, length_km) with the ground a\n"
      "        name of terra.GROUNDS or a pair (sigma_sm in S/m, eps_r), or (sigma_sm, eps_r, length_km).\n" +
      docs::heights + docs::distances +
      "        Each lies on the path, in (0, path length]; the end of every section is added.\n"
      "\nReturns a terra.MixedPathTable, in ascending distance, of " + docs::columns;
  module.def("mixed_path", &mixed_path, py::arg("freq_mhz"), py::arg("sections"), py::kw_only(),
             py::arg("erp_kw") = start_up.erp_kw, py::arg("polarisation") = "vertical",
             py::arg("k_factor") = start_up.k_factor, py::arg("h_lower_m") = start_up.h_lower_m,
             py::arg("h_upper_m") = start_up.h_upper_m, py::arg("d_km") = py::tuple(), doc.c_str());
}

}  // namespace terra::python
