#pragma once

#include <cstddef>
#include <optional>
#include <string>

namespace terra::batch {

// A line of a case file holds at most this many bytes (its line end not
// counted); a longer line is a bad line. Its fields are then few enough to
// hold, however many separators it has.
inline constexpr std::size_t max_line_bytes = 65536;

// A case file that is not a regular file (a pipe, a device, standard input
// from either) is read up to this many bytes; a regular file, whose size is
// known, up to its size or this, the larger.
inline constexpr std::size_t max_streamed_file_bytes = std::size_t{64} << 20;

// What reading the case file gives: its whole text, or the reason it cannot
// be read (a message for standard error).
struct FileText {
  std::string text;
  std::optional<std::string> failure;
};

// The whole text of the file of that name, or of standard input for "-",
// in bounded memory: a file beyond its limit is a failure, and a line
// longer than max_line_bytes may be cut to its first max_line_bytes + 1
// bytes (still too long), so that an endless line takes no room.
FileText read_file_text(const std::string& name);

}  // namespace terra::batch
