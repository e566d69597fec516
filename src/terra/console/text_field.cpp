#include "terra/console/text_field.hpp"

#include <algorithm>

namespace terra::console {
namespace {

bool is_continuation(unsigned char byte) { return (byte & 0xC0) == 0x80; }

// The length of the UTF-8 sequence that a lead byte starts; 0 for a byte
// that starts none (a continuation byte or one never used).
std::size_t sequence_length(unsigned char lead) {
  if (lead < 0x80) return 1;
  if (lead >= 0xC2 && lead <= 0xDF) return 2;
  if (lead >= 0xE0 && lead <= 0xEF) return 3;
  if (lead >= 0xF0 && lead <= 0xF4) return 4;
  return 0;
}

// Where to cut line to at most width bytes: at width, or before the lead
// byte of a well-formed character that the cut at width would split.
std::size_t cut_point(std::string_view line, std::size_t width) {
  if (line.size() <= width || !is_continuation(static_cast<unsigned char>(line[width]))) {
    return std::min(line.size(), width);
  }
  // At most three bytes back to the lead byte, over continuation bytes only.
  for (std::size_t back = 1; back <= 3 && back <= width; ++back) {
    const std::size_t lead = width - back;
    const auto byte = static_cast<unsigned char>(line[lead]);
    if (is_continuation(byte)) continue;
    const std::size_t length = sequence_length(byte);
    const bool straddles = length > back && lead + length <= line.size();
    bool well_formed = straddles;
    for (std::size_t i = lead + 1; well_formed && i < lead + length; ++i) {
      well_formed = is_continuation(static_cast<unsigned char>(line[i]));
    }
    return well_formed ? lead : width;
  }
  return width;
}

bool is_control(unsigned char byte) { return byte < 0x20 || byte == 0x7F; }

}  // namespace

std::string text_field(std::string_view line, std::size_t width) {
  std::string field(line.substr(0, cut_point(line, width)));
  for (char& c : field) {
    if (is_control(static_cast<unsigned char>(c))) c = ' ';
  }
  field.resize(width, ' ');
  return field;
}

}  // namespace terra::console
