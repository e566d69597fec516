#include "terra/flatearth/method_1.hpp"

#include "terra/console/placeholder.hpp"

namespace terra {

void calc_method_1(Complex&, const PathParams&, ReflGeom&, console::Console& console) {
  console::stop_method_not_built(console, 1);
}

}  // namespace terra
