#include "arguments.hpp"

#include <pybind11/numpy.h>

#include <cmath>

#include "terra/grounds.hpp"
#include "terra/polarisation_names.hpp"

namespace terra::python {
namespace {

// What a refusal shows of a value: its type and its repr, cut short.
std::string described(py::handle value) {
  if (value.is_none()) return "None";
  constexpr py::ssize_t longest_repr = 60;
  py::str repr = py::repr(value);
  if (py::len(repr) > longest_repr) repr = py::str(repr[py::slice(0, longest_repr - 3, 1)]) + py::str("...");
  return py::type::handle_of(value).attr("__name__").cast<std::string>() + " " + repr.cast<std::string>();
}

bool is_real_number(py::handle value) {
  if (PyBool_Check(value.ptr())) return false;
  if (PyFloat_Check(value.ptr()) || PyLong_Check(value.ptr())) return true;
  // numpy's scalars but its bool are registered as numbers.Real, as is Fraction.
  return py::isinstance(value, py::module_::import("numbers").attr("Real"));
}

bool is_integer(py::handle value) {
  return !PyBool_Check(value.ptr()) &&
         (PyLong_Check(value.ptr()) || py::isinstance(value, py::module_::import("numbers").attr("Integral")));
}

// The double of a real number; an integer beyond its range is infinite.
double real_value(py::handle number) {
  const double value = PyFloat_AsDouble(number.ptr());
  if (value == -1.0 && PyErr_Occurred()) {
    if (!PyErr_ExceptionMatches(PyExc_OverflowError)) throw py::error_already_set();
    PyErr_Clear();
    return py::reinterpret_borrow<py::object>(number) < py::int_(0) ? -HUGE_VAL : HUGE_VAL;
  }
  return value;
}

constexpr const char* distances_rule =
    "a number or a list or array of numbers in km, or terra.distances(first_km, step_km, last_km)";

// The values of d_km, an array-like of real numbers or one; numpy would take
// a string, None or a complex number for one.
std::vector<double> distance_values(const py::object& d_km) {
  const auto refuse = [&] { refuse_type("d_km", distances_rule, d_km); };
  py::array values;
  try {
    values = py::module_::import("numpy").attr("asarray")(d_km);
  } catch (const py::error_already_set& refused) {
    // A ragged sequence.
    if (!refused.matches(PyExc_ValueError)) throw;
    throw py::value_error("d_km must be one-dimensional, got " + described(d_km));
  }
  if (values.ndim() > 1)
    throw py::value_error("d_km must be one-dimensional, got " + std::to_string(values.ndim()) + " dimensions");
  std::vector<double> distances;
  distances.reserve(static_cast<std::size_t>(values.size()));
  switch (values.dtype().kind()) {
    case 'f':
    case 'i':
    case 'u': {
      using Doubles = py::array_t<double, py::array::c_style | py::array::forcecast>;
      const Doubles doubles = Doubles::ensure(values);
      distances.assign(doubles.data(), doubles.data() + doubles.size());
      break;
    }
    case 'O':  // Python objects, numbers if every one is
      for (const py::handle value : values.attr("flat")) {
        if (!is_real_number(value)) refuse();
        distances.push_back(real_value(value));
      }
      break;
    default: refuse();  // strings, bytes, bools, complex numbers, dates
  }
  return distances;
}

}  // namespace

void refuse_type(const std::string& name, const std::string& rule, py::handle given) {
  throw py::type_error(name + " must be " + rule + ", got " + described(given));
}

double number_argument(const std::string& name, py::handle number) {
  if (!is_real_number(number)) refuse_type(name, "a real number", number);
  return real_value(number);
}

std::optional<double> optional_number_argument(const std::string& name, py::handle number) {
  if (number.is_none()) return std::nullopt;
  return number_argument(name, number);
}

Polarisation polarisation_argument(const py::object& polarisation) {
  // Only a string or an integer names one: 1.0 does not, though it prints as a number.
  std::string text;
  if (py::isinstance<py::str>(polarisation)) {
    text = polarisation.cast<std::string>();
  } else if (is_integer(polarisation)) {
    text = py::str(py::int_(polarisation));
  } else {
    refuse_type("polarisation", "a str or an int", polarisation);
  }
  if (const auto named = find_polarisation(text)) return *named;
  throw unknown_polarisation(text);
}

GroundConstants ground_arguments(const std::optional<std::string>& ground, std::optional<double> sigma_sm,
                                 std::optional<double> eps_r) {
  const Case start_up;
  // Each constant falls back alone: sigma_sm 5 without eps_r gives {5, 10}.
  if (!ground) return {sigma_sm.value_or(start_up.sigma_sm), eps_r.value_or(start_up.eps_r)};
  if (sigma_sm || eps_r) throw InvalidInput("ground", "a ground is named or given by sigma_sm and eps_r, not both");
  const std::optional<Ground> named = find_ground(*ground);
  if (!named) throw unknown_ground(*ground);
  return {named->sigma_sm, named->eps_r};
}

Accuracy accuracy_argument(const Text& accuracy) {
  if (!py::isinstance<py::str>(accuracy.object)) refuse_type("accuracy", "a str", accuracy.object);
  const auto text = accuracy.object.cast<std::string>();
  if (text == "standard") return Accuracy::standard;
  if (text == "exact") return Accuracy::exact;
  throw py::value_error("accuracy must be \"standard\" or \"exact\", got \"" + text + "\"");
}

Distances distances_argument(const py::object& d_km) {
  if (py::isinstance<DistanceRange>(d_km)) return d_km.cast<DistanceRange>();
  // A tuple is neither: (first, step, last) would read as a range to some
  // and as three distances to others.
  if (py::isinstance<py::tuple>(d_km)) refuse_type("d_km", distances_rule, d_km);
  return distance_values(d_km);
}

Case case_arguments(const Number& freq_mhz, const Number& erp_kw, const py::object& polarisation,
                    const Number& k_factor, const OptionalNumber& sigma_sm, const OptionalNumber& eps_r,
                    const OptionalText& ground, const Number& h_lower_m, const Number& h_upper_m) {
  // Every type before any value.
  Case c;
  c.freq_mhz = number_argument("freq_mhz", freq_mhz.object);
  c.erp_kw = number_argument("erp_kw", erp_kw.object);
  c.k_factor = number_argument("k_factor", k_factor.object);
  const std::optional<double> sigma = optional_number_argument("sigma_sm", sigma_sm.object);
  const std::optional<double> eps = optional_number_argument("eps_r", eps_r.object);
  c.h_lower_m = number_argument("h_lower_m", h_lower_m.object);
  c.h_upper_m = number_argument("h_upper_m", h_upper_m.object);
  std::optional<std::string> ground_name;
  if (!ground.object.is_none()) {
    if (!py::isinstance<py::str>(ground.object))
      refuse_type("ground", "a str (a name of terra.GROUNDS) or None", ground.object);
    ground_name = ground.object.cast<std::string>();
  }
  c.polarisation = polarisation_argument(polarisation);
  const GroundConstants constants = ground_arguments(ground_name, sigma, eps);
  c.sigma_sm = constants.sigma_sm;
  c.eps_r = constants.eps_r;
  return c;
}

}  // namespace terra::python
