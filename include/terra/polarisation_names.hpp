#pragma once

#include <optional>
#include <string_view>

#include "terra/terra.hpp"

namespace terra {

// The polarisation that a caller names by text, as the batch command and the
// Python module take it: vertical, horizontal, v or h (in any case), 1 or 2;
// none for any other text (blanks included).
std::optional<Polarisation> find_polarisation(std::string_view name);

// The name of a polarisation as written back: "vertical" or "horizontal".
std::string_view polarisation_name(Polarisation polarisation);

// The refusal of a text that names no polarisation, quoting it:
// "polarisation must be vertical, horizontal, v, h, 1 or 2, got "x"".
InvalidInput unknown_polarisation(std::string_view name);

}  // namespace terra
