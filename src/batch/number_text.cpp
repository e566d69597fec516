#include "batch/number_text.hpp"

#include <charconv>

namespace terra::batch {

namespace {

// Converts straight into out's own storage, which keeps its capacity.
template <class Number>
void append_to_chars(std::string& out, Number value) {
  constexpr std::size_t longest = 32;  // a double's shortest text takes at most 24
  const std::size_t start = out.size();
  out.resize(start + longest);
  const auto end = std::to_chars(out.data() + start, out.data() + out.size(), value).ptr;
  out.resize(static_cast<std::size_t>(end - out.data()));
}

}  // namespace

void append_shortest(std::string& out, double stored_float) { append_to_chars(out, static_cast<float>(stored_float)); }

void append_shortest_double(std::string& out, double value) { append_to_chars(out, value); }

}  // namespace terra::batch
