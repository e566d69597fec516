#include "batch/output/utf8_text.hpp"

#include <algorithm>

namespace terra::batch {
namespace {

// Whether a byte is one a text may hold as itself in every output: ASCII
// that is no control character. The rest needs a look at its character.
bool plain(char c) { return c >= 0x20 && c < 0x7F; }

bool continuation(unsigned char c) { return (c & 0xC0) == 0x80; }

// The longest run of plain bytes at the start of text.
std::size_t plain_run(std::string_view text) {
  return static_cast<std::size_t>(std::ranges::find_if_not(text, plain) - text.begin());
}

}  // namespace

Utf8Character first_character(std::string_view text) {
  const auto lead = static_cast<unsigned char>(text[0]);
  if (lead < 0x80) return {lead, 1, true};
  // The length of the sequence a lead byte starts, and the range of its
  // second byte, narrower than 80..BF after E0, ED, F0 and F4 (no overlong
  // form, no surrogate, nothing beyond U+10FFFF).
  std::size_t length = 0;
  unsigned char low = 0x80, high = 0xBF;
  if (lead >= 0xC2 && lead <= 0xDF) length = 2;
  else if (lead >= 0xE0 && lead <= 0xEF) length = 3;
  else if (lead >= 0xF0 && lead <= 0xF4) length = 4;
  if (lead == 0xE0) low = 0xA0;
  if (lead == 0xED) high = 0x9F;
  if (lead == 0xF0) low = 0x90;
  if (lead == 0xF4) high = 0x8F;
  constexpr Utf8Character ill_formed_byte{0xFFFD, 1, false};
  if (length == 0) return ill_formed_byte;
  char32_t code_point = lead & (0x7F >> length);
  for (std::size_t i = 1; i < length; ++i) {
    const auto byte = static_cast<unsigned char>(i < text.size() ? text[i] : 0);
    const bool fits = i == 1 ? byte >= low && byte <= high : continuation(byte);
    if (!fits) return {0xFFFD, i, false};
    code_point = code_point << 6 | (byte & 0x3F);
  }
  return {code_point, length, true};
}

std::string well_formed_utf8(std::string_view text) {
  if (std::ranges::all_of(text, [](char c) { return static_cast<unsigned char>(c) < 0x80; })) return std::string(text);
  std::string out;
  out.reserve(text.size());
  while (!text.empty()) {
    const Utf8Character c = first_character(text);
    if (c.well_formed) out += text.substr(0, c.bytes);
    else out += replacement_character;
    text.remove_prefix(c.bytes);
  }
  return out;
}

void append_visible(std::string& out, std::string_view text, bool keep_line_feeds) {
  while (!text.empty()) {
    const std::size_t run = plain_run(text);
    out += text.substr(0, run);
    text.remove_prefix(run);
    if (text.empty()) return;
    const Utf8Character c = first_character(text);
    if (c.code_point == '\n' && keep_line_feeds) out += '\n';
    else if (!c.well_formed || is_control(c.code_point)) out += replacement_character;
    else out += text.substr(0, c.bytes);
    text.remove_prefix(c.bytes);
  }
}

std::string visible(std::string_view text) {
  std::string out;
  append_visible(out, text);
  return out;
}

}  // namespace terra::batch
