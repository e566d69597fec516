#pragma once

#include <optional>
#include <string>

namespace terra::batch {

// What reading the case file gives: its whole text, or the reason it cannot
// be read (a message for standard error).
struct FileText {
  std::string text;
  std::optional<std::string> failure;
};

// The whole text of the file of that name, or of standard input for "-".
FileText read_file_text(const std::string& name);

}  // namespace terra::batch
