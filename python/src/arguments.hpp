#pragma once

// Python's arguments of a case and of a table, checked into the engine's
// types. A wrong type raises TypeError and a refused value ValueError, each
// naming the argument and the rule (a value's rule in the batch command's
// text).

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "terra/terra.hpp"

namespace terra::python {

namespace py = pybind11;

// An argument as Python gives it, of any type, read by one of the functions
// below, which names it when it refuses its type; pybind11's own conversion
// would answer with its list of overloads, and takes a complex number for a
// float. Shown is the type that the signature shows.
template <class Shown>
struct Given {
  py::object object;
};

namespace shown {
struct Float {
  static constexpr auto name = py::detail::const_name("float");
};
struct OptionalFloat {
  static constexpr auto name = py::detail::const_name("Optional[float]");
};
struct Str {
  static constexpr auto name = py::detail::const_name("str");
};
struct OptionalStr {
  static constexpr auto name = py::detail::const_name("Optional[str]");
};
}  // namespace shown

using Number = Given<shown::Float>;
using OptionalNumber = Given<shown::OptionalFloat>;
using Text = Given<shown::Str>;
using OptionalText = Given<shown::OptionalStr>;

// The value of a real number, named in its refusal: an int or a float, a
// numpy integer or floating scalar, any numbers.Real; never a bool, a string
// or a complex number. An integer beyond the range of a double is infinite,
// for the engine to refuse.
double number_argument(const std::string& name, py::handle number);
// None, or a number as above.
std::optional<double> optional_number_argument(const std::string& name, py::handle number);

// "vertical", "horizontal", "v", "h" (any case), 1 or 2.
Polarisation polarisation_argument(const py::object& polarisation);

// The ground constants: of the named ground, or sigma_sm (S/m) and eps_r as
// given, each defaulting to the dialog's start-up value. A ground and either
// constant together are refused.
struct GroundConstants {
  double sigma_sm, eps_r;
};
GroundConstants ground_arguments(const std::optional<std::string>& ground, std::optional<double> sigma_sm,
                                 std::optional<double> eps_r);

// A terra.DistanceRange is walked as the console walks it; a number, a list
// or any other array-like of numbers but a tuple is the distances
// themselves, in km.
using Distances = std::variant<DistanceRange, std::vector<double>>;
Distances distances_argument(const py::object& d_km);

// "standard" (the six methods, the console's numbers) or "exact" (the
// smooth-sphere function itself).
Accuracy accuracy_argument(const Text& accuracy);

// The case of the keyword arguments that terra.table and Engine.new_case share.
Case case_arguments(const Number& freq_mhz, const Number& erp_kw, const py::object& polarisation,
                    const Number& k_factor, const OptionalNumber& sigma_sm, const OptionalNumber& eps_r,
                    const OptionalText& ground, const Number& h_lower_m, const Number& h_upper_m);

// The refusal of an argument's type: "<name> must be <rule>, got <type> <repr>".
[[noreturn]] void refuse_type(const std::string& name, const std::string& rule, py::handle given);

}  // namespace terra::python

namespace pybind11::detail {

// A Given argument takes the object whole.
template <class Shown>
struct type_caster<terra::python::Given<Shown>> {
  PYBIND11_TYPE_CASTER(terra::python::Given<Shown>, Shown::name);
  bool load(handle source, bool) {
    value.object = reinterpret_borrow<object>(source);
    return true;
  }
  static handle cast(const terra::python::Given<Shown>& given, return_value_policy, handle) {
    return given.object.inc_ref();
  }
};

}  // namespace pybind11::detail
