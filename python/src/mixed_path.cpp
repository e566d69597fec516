#include "terra/mixed_path.hpp"

#include <pybind11/stl.h>

#include <string>
#include <vector>

#include "arguments.hpp"
#include "bindings.hpp"
#include "docstrings.hpp"
#include "range_warning.hpp"
#include "results.hpp"
#include "signal_check.hpp"

namespace terra::python {
namespace {

// One section: (ground, length_km), the ground a name or a pair
// (sigma_sm, eps_r); or (sigma_sm, eps_r, length_km).
PathSection section_argument(py::handle section) {
  const std::string rule = "(ground, length_km) or (sigma_sm, eps_r, length_km)";
  if (!py::isinstance<py::sequence>(section) || py::isinstance<py::str>(section))
    refuse_type("a path section", "a tuple " + rule, section);
  const auto parts = section.cast<py::sequence>();
  if (parts.size() == 3)
    return {number_argument("a section's sigma_sm", parts[0]), number_argument("a section's eps_r", parts[1]),
            number_argument("a section's length_km", parts[2])};
  if (parts.size() != 2)
    throw InvalidInput("sections", "a path section is " + rule + ", got " + py::repr(section).cast<std::string>());
  const py::object ground = parts[0];
  const double length_km = number_argument("a section's length_km", parts[1]);
  if (py::isinstance<py::str>(ground)) {
    const GroundConstants named = ground_arguments(ground.cast<std::string>(), std::nullopt, std::nullopt);
    return {named.sigma_sm, named.eps_r, length_km};
  }
  const std::string ground_rule = "a name of terra.GROUNDS or a pair (sigma_sm, eps_r)";
  if (!py::isinstance<py::sequence>(ground)) refuse_type("a section's ground", ground_rule, ground);
  const auto constants = ground.cast<py::sequence>();
  if (constants.size() != 2)
    throw InvalidInput("sections",
                       "a section's ground is " + ground_rule + ", got " + py::repr(ground).cast<std::string>());
  return {number_argument("a section's sigma_sm", constants[0]), number_argument("a section's eps_r", constants[1]),
          length_km};
}

std::vector<PathSection> sections_argument(const py::object& sections) {
  if (py::isinstance<py::str>(sections) || !py::isinstance<py::iterable>(sections))
    refuse_type("sections", "a sequence of path sections", sections);
  std::vector<PathSection> path;
  for (const py::handle section : sections) path.push_back(section_argument(section));
  return path;
}

MixedPathArrays mixed_path(const Number& freq_mhz, const py::object& sections, const Number& erp_kw,
                           const py::object& polarisation, const Number& k_factor, const Number& h_lower_m,
                           const Number& h_upper_m, const py::object& d_km, const Text& accuracy) {
  const Case c = case_arguments(freq_mhz, erp_kw, polarisation, k_factor, OptionalNumber{py::none()},
                                OptionalNumber{py::none()}, OptionalText{py::none()}, h_lower_m, h_upper_m);
  const std::vector<PathSection> path = sections_argument(sections);
  const Distances distances = distances_argument(d_km);
  const Accuracy chosen = accuracy_argument(accuracy);
  const RowWatch check_signals = SignalCheck();
  Engine engine;
  const MixedPathTable table = [&] {
    const py::gil_scoped_release without_gil;
    return std::visit([&](const auto& asked) { return mixed_path_table(engine, c, path, asked, check_signals, chosen); },
                      distances);
  }();
  warn_outside_stated_range(engine.current_case(), table.rows);
  MixedPathArrays arrays;
  fill_columns(arrays, table.rows);
  if (chosen == Accuracy::exact) fill_exact_columns(arrays, table.rows);
  arrays.section_end = py::array_t<bool>(static_cast<py::ssize_t>(table.rows.size()));
  auto section_end = arrays.section_end.mutable_unchecked<1>();
  for (std::size_t i = 0; i < table.rows.size(); ++i) {
    section_end(static_cast<py::ssize_t>(i)) = table.rows[i].section_end;
  }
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
      "        Each > 0; the end of every section is added, and the last section extends to the\n"
      "        farthest distance asked.\n" + docs::accuracy +
      "        Each homogeneous term depends on its ground and distance alone: in \"standard\" the row\n"
      "        of a table that starts at that distance, in \"exact\" the exact row; an exact row's\n"
      "        error_estimate is half the sum of its terms' estimates.\n"
      "\nReturns a terra.MixedPathTable, in ascending distance, of " + docs::columns;
  module.def("mixed_path", &mixed_path, py::arg("freq_mhz"), py::arg("sections"), py::kw_only(),
             py::arg("erp_kw") = start_up.erp_kw, py::arg("polarisation") = "vertical",
             py::arg("k_factor") = start_up.k_factor, py::arg("h_lower_m") = start_up.h_lower_m,
             py::arg("h_upper_m") = start_up.h_upper_m, py::arg("d_km") = py::list(), py::arg("accuracy") = "standard",
             doc.c_str());
}

}  // namespace terra::python
