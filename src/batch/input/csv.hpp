#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terra::batch {

// The fields of one CSV line (without its line end): separated by commas,
// the blanks around a field not part of it; a field in double quotes may
// hold commas and keeps its blanks inside the quotes, and "" in it is one
// quote. Throws BadValue for a quote left open or text after a closing quote.
std::vector<std::string> split_csv_line(std::string_view line);

// A field as written to a CSV line: its visible text (an ill-formed UTF-8
// sequence or a control character as U+FFFD), quoted when it holds a comma
// or a quote, or starts or ends with a blank.
std::string csv_field(std::string_view text);
// The same field appended to out.
void append_csv_field(std::string& out, std::string_view text);

}  // namespace terra::batch
