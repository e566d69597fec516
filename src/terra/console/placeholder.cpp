/*
 * Ends the run by exception, flushing the console first so that pending output comes before the
 * error message.
 */
#include "terra/console/placeholder.hpp"

#include <iostream>

namespace terra::console {

void stop_method_not_built(Console& console, int method_code) {
  console.flush();
  std::cerr << "\nterra: calculation method " << method_code << " is not built yet; the run stops.\n";
  throw ProgramExit{method_not_built_status};
}

}  // namespace terra::console
