// Temporary reader: replaced by the full list-directed rules.
#include "terra/console/list_input.hpp"

#include <cstdlib>
#include <sstream>

namespace terra::console {

ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets) {
  std::size_t assigned = 0;
  while (assigned < targets.size()) {
    std::optional<std::string> line = next_line();
    if (!line) return ReadOutcome::end_of_input;
    for (char& c : *line) if (c == ',') c = ' ';
    std::istringstream words(*line);
    std::string word;
    while (assigned < targets.size() && words >> word) {
      if (word == "/") return ReadOutcome::ok;
      char* end = nullptr;
      if (targets[assigned].real) {
        const double v = std::strtod(word.c_str(), &end);
        if (*end != '\0') return ReadOutcome::error;
        *targets[assigned].real = static_cast<long double>(v);
      } else {
        const long v = std::strtol(word.c_str(), &end, 10);
        if (*end != '\0') return ReadOutcome::error;
        *targets[assigned].integer = static_cast<int32_t>(v);
      }
      ++assigned;
    }
  }
  return ReadOutcome::ok;
}

}  // namespace terra::console
