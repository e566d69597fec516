#include "batch/output/number_text.hpp"

#include <charconv>

namespace terra::batch {
namespace {

// The longest shortest text of a float, "-1.1754944e-38", takes 14
// characters, of a double 24.
constexpr std::size_t number_room = 32;

}  // namespace

void append_shortest(std::string& out, double stored_float) {
  char text[number_room];
  out.append(text, std::to_chars(text, text + sizeof text, static_cast<float>(stored_float)).ptr);
}

void append_shortest_double(std::string& out, double value) {
  char text[number_room];
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace terra::batch
