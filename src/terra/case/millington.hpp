#pragma once

#include <cstddef>
#include <span>
#include <vector>

namespace terra {

// One term of a Millington sum: sign x (homogeneous field of section's
// ground at d_km).
struct MillingtonTerm {
  std::size_t section;
  double d_km;  // a section's end, the receiver's distance or their difference in double
  int sign;     // +1 or -1
};

// The two sums of Millington's method for a receiver at d_km on a path whose
// sections end at ends_km (ascending, not empty; d_km > 0; a distance at a
// section's end belongs to that section, one beyond the last end to the last).
// Forward, from the transmitter: E1(D1) - E2(D1) + E2(D2) - ... + Ej(d).
// Reverse, from the receiver: Ej(d - D[j-1]) - E[j-1](d - D[j-1]) + ... + E1(d).
// Along the first section both are E1(d).
struct MillingtonSums {
  std::vector<MillingtonTerm> forward, reverse;
};
MillingtonSums millington_sums(std::span<const double> ends_km, double d_km);

}  // namespace terra
