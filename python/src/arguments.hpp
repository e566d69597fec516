#pragma once

// Python's arguments of a case and of a table, checked into the engine's
// types. A refused value raises ValueError with the batch command's text.

#include <pybind11/pybind11.h>

#include <optional>
#include <string>
#include <variant>
#include <vector>

#include "terra/terra.hpp"

namespace terra::python {

// "vertical", "horizontal", "v", "h" (any case), 1 or 2.
Polarisation polarisation_argument(const pybind11::object& polarisation);

// The ground constants: of the named ground, or sigma_sm (S/m) and eps_r as
// given, each defaulting to the dialog's start-up value. A ground and either
// constant together are refused.
struct GroundConstants {
  double sigma_sm, eps_r;
};
GroundConstants ground_arguments(const std::optional<std::string>& ground, std::optional<double> sigma_sm,
                                 std::optional<double> eps_r);

// A tuple of three numbers is a range (first, increment, last); any other
// array-like (or a single number) is the distances themselves, in km.
using Distances = std::variant<DistanceRange, std::vector<double>>;
Distances distances_argument(const pybind11::object& d_km);

// "standard" (the six methods, the console's numbers) or "exact" (the
// smooth-sphere function itself).
Accuracy accuracy_argument(const std::string& accuracy);

// The case of the keyword arguments that terra.table and Engine.new_case share.
Case case_arguments(double freq_mhz, double erp_kw, const pybind11::object& polarisation, double k_factor,
                    std::optional<double> sigma_sm, std::optional<double> eps_r,
                    const std::optional<std::string>& ground, double h_lower_m, double h_upper_m);

}  // namespace terra::python
