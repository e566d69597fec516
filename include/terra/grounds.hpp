#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "terra/terra.hpp"

namespace terra {

// A ground type of the standard ground-wave propagation curves, by the name
// that the batch command and the Python module accept in place of a
// conductivity and a permittivity.
struct Ground {
  std::string_view name;         // short name: lower case, words joined by '-'
  double sigma_sm;               // conductivity, S/m
  double eps_r;                  // relative permittivity
  std::string_view description;  // what the curve stands for, in words
};

// Every named ground, in the order of the curves: sea water, fresh water,
// then land from the wettest ground to ice.
std::span<const Ground> named_grounds();

// The ground of that exact name, or none.
std::optional<Ground> find_ground(std::string_view name);

// The refusal of a name that is no ground's, quoting it and listing the
// grounds: "unknown ground "mars"; the grounds are sea-low, sea, ...".
InvalidInput unknown_ground(std::string_view name);

}  // namespace terra
