#pragma once

#include <charconv>
#include <string>

namespace terra {

// The shortest decimal text that reads back to the same double: how a
// refusal quotes the value it refuses.
inline std::string shortest_text(double value) {
  char text[32];
  return std::string(text, std::to_chars(text, text + sizeof text, value).ptr);
}

}  // namespace terra
