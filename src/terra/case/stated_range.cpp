#include "terra/stated_range.hpp"

#include <charconv>

#include "terra/numeric/fp_environment.hpp"

namespace terra {
namespace {

// The shortest text that reads back as the single-precision value held.
std::string held_text(double value) {
  char digits[32];
  return std::string(digits, std::to_chars(digits, digits + sizeof digits, static_cast<float>(value)).ptr);
}

}  // namespace

std::vector<std::string> outside_stated_range(const Case& c, std::optional<double> nearest_km,
                                              std::optional<double> farthest_km) {
  const ModelFloatingPoint model;
  std::vector<std::string> lines;
  auto outside = [&lines](const std::string& what, const char* stated) {
    lines.push_back(what + " is outside the stated range, " + stated + "; computed all the same");
  };
  if (c.freq_mhz < 0.03f || c.freq_mhz > 30.0f) outside("frequency " + held_text(c.freq_mhz) + " MHz", "0.03 to 30 MHz");
  if (c.h_upper_m > 20000.0f) outside("antenna height " + held_text(c.h_upper_m) + " m", "0 to 20 km");
  if (nearest_km && *nearest_km < 1.0f) outside("distance " + held_text(*nearest_km) + " km", "1 to 10 000 km");
  if (farthest_km && *farthest_km > 10000.0f) outside("distance " + held_text(*farthest_km) + " km", "1 to 10 000 km");
  return lines;
}

}  // namespace terra
