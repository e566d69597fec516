#pragma once

// The warning of a table computed outside the model's stated range.

#include <pybind11/pybind11.h>

#include <algorithm>
#include <optional>
#include <vector>

#include "terra/terra.hpp"

namespace terra::python {

// Warns with terra.RangeWarning, as the batch command warns, for each value
// of the held case and of the table's distances (none for a table of no
// rows) outside 0.03 to 30 MHz, antennas up to 20 km and paths from 1 to
// 10 000 km. Throws pybind11::error_already_set where the warnings filter
// makes the warning an error. With the GIL held.
void warn_outside_stated_range(const Case& held, std::optional<double> nearest_km, std::optional<double> farthest_km);

template <class RowType>
void warn_outside_stated_range(const Case& held, const std::vector<RowType>& rows) {
  if (rows.empty()) return warn_outside_stated_range(held, std::nullopt, std::nullopt);
  const auto [nearest, farthest] =
      std::minmax_element(rows.begin(), rows.end(), [](const RowType& a, const RowType& b) { return a.d_km < b.d_km; });
  warn_outside_stated_range(held, nearest->d_km, farthest->d_km);
}

}  // namespace terra::python
