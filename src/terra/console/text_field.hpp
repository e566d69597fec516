#pragma once

#include <cstddef>
#include <string>
#include <string_view>

namespace terra::console {

// A typed line as a text field of exactly `width` bytes: its first width
// bytes, blank-padded. The cut never splits a UTF-8 character: one that
// would straddle the end of the field is left out whole. Control characters
// (C0 and DEL) become blanks, so that a typed or piped line cannot send a
// terminal sequence to the screen when the field is shown.
std::string text_field(std::string_view line, std::size_t width);

}  // namespace terra::console
