/*
 * Formats each number into a stack buffer, then appends only the characters produced.
 */
#include "batch/number_text.hpp"

#include <charconv>

#include "batch/shortest_float.hpp"

namespace terra::batch {

void append_shortest(std::string& out, double stored_float) {
  char text[shortest_float_length];
  // Narrowed first: 0.1f held in a double would otherwise print as 0.10000000149011612.
  out.append(text, write_shortest(text, static_cast<float>(stored_float)));
}

void append_shortest_double(std::string& out, double value) {
  char text[32];  // a double's shortest text takes at most 24
  out.append(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace terra::batch
