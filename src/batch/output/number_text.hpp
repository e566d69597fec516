#pragma once

#include <string>

namespace terra::batch {

// The shortest decimal text that reads back to the same single-precision
// value (every number of the engine is a stored float held in a double).
void append_shortest(std::string& out, double stored_float);

// The shortest decimal text that reads back to the same double: the numbers
// of an exact row, which are computed in double precision.
void append_shortest_double(std::string& out, double value);

}  // namespace terra::batch
