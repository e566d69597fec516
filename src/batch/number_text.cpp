#include "batch/number_text.hpp"

#include <charconv>
#include <cstdint>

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

// A whole number of magnitude 1 to 2^24, whose every digit up to the last
// nonzero one is needed (its neighbours are at most 1 away), written as the
// shorter of the fixed and the scientific form, the fixed one on a tie: the
// text that the general conversion gives, at the cost of an integer's.
bool append_whole(std::string& out, float value) {
  const float magnitude = value < 0 ? -value : value;
  if (!(magnitude >= 1.0f && magnitude < 16777216.0f)) return false;
  const auto whole = static_cast<std::uint32_t>(magnitude);
  if (static_cast<float>(whole) != magnitude) return false;
  char digits[8];
  const std::size_t length = static_cast<std::size_t>(std::to_chars(digits, digits + sizeof digits, whole).ptr - digits);
  std::size_t significant = length;
  while (digits[significant - 1] == '0') --significant;
  // d.ddd, then e+0N: the exponent is at most 7
  const std::size_t scientific = significant + (significant > 1 ? 1 : 0) + 4;
  if (value < 0) out += '-';
  if (length <= scientific) {
    out.append(digits, length);
  } else {
    out += digits[0];
    if (significant > 1) {
      out += '.';
      out.append(digits + 1, significant - 1);
    }
    out += "e+0";
    out += static_cast<char>('0' + (length - 1));
  }
  return true;
}

}  // namespace

void append_shortest(std::string& out, double stored_float) {
  const auto value = static_cast<float>(stored_float);
  if (!append_whole(out, value)) append_to_chars(out, value);
}

void append_shortest_double(std::string& out, double value) { append_to_chars(out, value); }

}  // namespace terra::batch
