#include "batch/number_text.hpp"

#include <array>
#include <charconv>

namespace terra::batch {

void append_shortest(std::string& out, double stored_float) {
  std::array<char, 32> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), static_cast<float>(stored_float)).ptr;
  out.append(text.data(), end);
}

void append_shortest_double(std::string& out, double value) {
  std::array<char, 32> text;
  const auto end = std::to_chars(text.data(), text.data() + text.size(), value).ptr;
  out.append(text.data(), end);
}

}  // namespace terra::batch
