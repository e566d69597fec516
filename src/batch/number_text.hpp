#pragma once

#include <string>

namespace terra::batch {

// The shortest decimal text that reads back to the same single-precision
// value (every number of the engine is a stored float held in a double).
void append_shortest(std::string& out, double stored_float);

}  // namespace terra::batch
