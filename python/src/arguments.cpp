#include "arguments.hpp"

#include <pybind11/numpy.h>

#include "terra/grounds.hpp"
#include "terra/polarisation_names.hpp"

namespace py = pybind11;

namespace terra::python {

Polarisation polarisation_argument(const py::object& polarisation) {
  const std::string text = py::str(polarisation);
  // Only a string or an integer names one: 1.0 does not, though it prints as a number.
  if (py::isinstance<py::str>(polarisation) || py::isinstance<py::int_>(polarisation))
    if (const auto named = find_polarisation(text)) return *named;
  throw unknown_polarisation(text);
}

GroundConstants ground_arguments(const std::optional<std::string>& ground, std::optional<double> sigma_sm,
                                 std::optional<double> eps_r) {
  const Case start_up;
  if (!ground) return {sigma_sm.value_or(start_up.sigma_sm), eps_r.value_or(start_up.eps_r)};
  if (sigma_sm || eps_r) throw InvalidInput("ground", "a ground is named or given by sigma_sm and eps_r, not both");
  const std::optional<Ground> named = find_ground(*ground);
  if (!named) throw unknown_ground(*ground);
  return {named->sigma_sm, named->eps_r};
}

Accuracy accuracy_argument(const std::string& accuracy) {
  if (accuracy == "standard") return Accuracy::standard;
  if (accuracy == "exact") return Accuracy::exact;
  throw py::value_error("accuracy must be \"standard\" or \"exact\", got \"" + accuracy + "\"");
}

Distances distances_argument(const py::object& d_km) {
  using Array = py::array_t<double, py::array::c_style | py::array::forcecast>;
  const Array values = Array::ensure(d_km);
  if (!values) throw py::type_error("d_km must be a (first, increment, last) tuple or an array-like of km");
  if (values.ndim() > 1)
    throw InvalidInput("d_km", "d_km must be one-dimensional, got " + std::to_string(values.ndim()) + " dimensions");
  const double* const first = values.data();
  if (py::isinstance<py::tuple>(d_km) && values.size() == 3) return DistanceRange{first[0], first[1], first[2]};
  return std::vector<double>(first, first + values.size());
}

Case case_arguments(double freq_mhz, double erp_kw, const py::object& polarisation, double k_factor,
                    std::optional<double> sigma_sm, std::optional<double> eps_r,
                    const std::optional<std::string>& ground, double h_lower_m, double h_upper_m) {
  const GroundConstants constants = ground_arguments(ground, sigma_sm, eps_r);
  return Case{freq_mhz, erp_kw, polarisation_argument(polarisation), k_factor, constants.sigma_sm, constants.eps_r,
              h_lower_m, h_upper_m};
}

}  // namespace terra::python
