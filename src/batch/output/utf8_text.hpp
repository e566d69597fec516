#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace terra::batch {

// Text as the outputs write it: well-formed UTF-8, and where a format has no
// escape for them, no control characters.

// The first character of a non-empty text: its code point and length in
// bytes, or, for an ill-formed sequence, U+FFFD and the length of the
// longest start of a well-formed sequence there (at least a byte), which
// Unicode recommends replacing as one.
struct Utf8Character {
  char32_t code_point;
  std::size_t bytes;
  bool well_formed;
};
Utf8Character first_character(std::string_view text);

inline constexpr std::string_view replacement_character = "\xEF\xBF\xBD";  // U+FFFD

// A control character: U+0000 to U+001F, U+007F (DEL) to U+009F.
constexpr bool is_control(char32_t c) { return c < 0x20 || (c >= 0x7F && c <= 0x9F); }

// Whether every byte of the text is ASCII that is no control character, as
// most texts are: every output may write it as it is.
constexpr bool plain_ascii(std::string_view text) {
  for (const char c : text)
    if (c < 0x20 || c >= 0x7F) return false;
  return true;
}

// The text with each ill-formed sequence replaced by U+FFFD.
std::string well_formed_utf8(std::string_view text);

// Appends the text with each ill-formed sequence and each control character
// (but a line feed, where keep_line_feeds) as U+FFFD: how CSV, the table
// and standard error show a text.
void append_visible(std::string& out, std::string_view text, bool keep_line_feeds = false);
std::string visible(std::string_view text);

}  // namespace terra::batch
