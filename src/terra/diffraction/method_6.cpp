#include "terra/diffraction/method_6.hpp"

#include "terra/console/placeholder.hpp"

namespace terra {

void calc_method_6(Complex&, int32_t&, NormParams&, const PathParams&, Method6State&, AiryW&, ReflGeom&,
                   console::Console& console) {
  console::stop_method_not_built(console, 6);
}

}  // namespace terra
