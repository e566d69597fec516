#include "terra/diffraction/method_4.hpp"

#include <iostream>

#include "terra/console/placeholder.hpp"

namespace terra {

void calc_method_4(Complex&, int32_t&, const NormParams&, Method4Coefficients&) {
  std::cerr << "\nterra: calculation method 4 is not built yet; the run stops.\n";
  throw console::ProgramExit{console::method_not_built_status};
}

}  // namespace terra
