#pragma once

// The range the methods are made for: 0.03 to 30 MHz, antennas up to 20 km,
// paths from 1 to 10 000 km. A case outside it is computed all the same, and
// these are the words that say so.

#include <optional>
#include <string>
#include <vector>

#include "terra/terra.hpp"

namespace terra {

// One line for each value of the held case c, and for the nearest and the
// farthest distance of a table (none for a table of no rows), that lies
// outside the stated range, each value shown as the shortest text of its
// single-precision value: "frequency 50 MHz is outside the stated range,
// 0.03 to 30 MHz; computed all the same".
std::vector<std::string> outside_stated_range(const Case& c, std::optional<double> nearest_km,
                                              std::optional<double> farthest_km);

}  // namespace terra
