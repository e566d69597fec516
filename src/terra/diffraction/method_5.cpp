#include "terra/diffraction/method_5.hpp"

#include "terra/console/placeholder.hpp"

namespace terra {

void calc_method_5(Complex&, int32_t&, const NormParams&, Method5Cache&, AiryW&, console::Console& console) {
  console::stop_method_not_built(console, 5);
}

}  // namespace terra
