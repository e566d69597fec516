#pragma once

#include <string>

namespace terra::testing {

// A file of the scripted sessions: tests/data/transcripts/NAME.in is what the
// user types, NAME.out the exact bytes the program writes to standard output.
std::string transcript_file(const std::string& file_name);

}  // namespace terra::testing
