#pragma once

#include <array>
#include <cstdint>

#include "terra/case/records.hpp"

namespace terra {

// The small-distance series coefficients A_1 ... A_10, built once per case.
struct Method4Coefficients {
  std::array<Complex, 10> m4_coef;
};

// Method 4: small-distance power series with first-order height gains.
void calc_method_4(Complex& atten_w, int32_t& flag_m4, const NormParams& norm, Method4Coefficients& coef);

}  // namespace terra
