#include "terra/case/millington.hpp"

#include <algorithm>

namespace terra {

MillingtonSums millington_sums(std::span<const double> ends_km, double d_km) {
  // The last section extends beyond its end to any distance.
  const std::size_t j = std::min(
      static_cast<std::size_t>(std::ranges::lower_bound(ends_km, d_km) - ends_km.begin()), ends_km.size() - 1);
  MillingtonSums sums;
  for (std::size_t i = 0; i < j; ++i) {
    sums.forward.push_back({i, ends_km[i], +1});
    sums.forward.push_back({i + 1, ends_km[i], -1});
  }
  sums.forward.push_back({j, d_km, +1});
  for (std::size_t i = j; i > 0; --i) {
    const double from_receiver = d_km - ends_km[i - 1];
    sums.reverse.push_back({i, from_receiver, +1});
    sums.reverse.push_back({i - 1, from_receiver, -1});
  }
  sums.reverse.push_back({0, d_km, +1});
  return sums;
}

}  // namespace terra
