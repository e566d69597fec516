#pragma once

#include <sstream>
#include <string>

#include "terra/console/console.hpp"
#include "terra/diffraction/method_5.hpp"

namespace terra::testing {

// One run's method-5 state: the mode cache, the Airy cache and the console.
struct Method5Run {
  Method5Cache cache;
  AiryW airy;
  std::istringstream in;
  std::ostringstream out;
  console::Console console{in, out, false};

  Complex call(int32_t& flag, const NormParams& norm) {
    Complex w;
    calc_method_5(w, flag, norm, cache, airy, console);
    return w;
  }
  // A call with a new case.
  Complex fresh(const NormParams& norm) {
    int32_t flag = 1;
    return call(flag, norm);
  }
  std::string output() {
    console.flush();
    return out.str();
  }
};

}  // namespace terra::testing
