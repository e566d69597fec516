#pragma once

#include "terra/console/console.hpp"

namespace terra::console {

// Exit status of a distance that reaches a calculation method not built yet.
inline constexpr int method_not_built_status = 4;

// Stops the run when a distance reaches a calculation method that is not
// built yet: never a made-up row.
[[noreturn]] void stop_method_not_built(Console& console, int method_code);

}  // namespace terra::console
