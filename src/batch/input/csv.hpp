#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace terra::batch {

// The fields of one CSV line (without its line end): separated by commas, a
// field in double quotes may hold commas, and "" in it is one quote. Throws
// BadValue for a quote left open or text after a closing quote.
std::vector<std::string> split_csv_line(std::string_view line);

// A field as written to a CSV line: quoted when it holds a comma, a quote or
// a line end, or starts or ends with a blank.
std::string csv_field(std::string_view text);
// The same field appended to out.
void append_csv_field(std::string& out, std::string_view text);

}  // namespace terra::batch
