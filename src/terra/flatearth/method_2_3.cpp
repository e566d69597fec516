#include "terra/flatearth/method_2_3.hpp"

#include "terra/console/placeholder.hpp"

namespace terra {

void calc_method_2_3(Complex&, const NormParams& norm, const PathParams&, console::Console& console) {
  console::stop_method_not_built(console, norm.method_code);
}

}  // namespace terra
