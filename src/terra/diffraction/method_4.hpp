#pragma once

#include <array>
#include <cstdint>

#include "terra/records/records.hpp"

namespace terra {

// The small-distance series coefficients A_1 ... A_10, built once per case.
struct Method4Coefficients {
  std::array<Complex, 10> m4_coef;
};

// Method 4: the small-distance power series of the spherical-earth
// attenuation function for terminals on the ground,
//   W0 = 1 + sum_{K=1..10} A_K (sqrt X)^K,
// A_K = c_K p_K(q) e^(i pi K/4) polynomials in q = norm.q_imp, then one
// first-order height-gain factor (1 - i q y) for each elevated antenna. The
// coefficients depend on q alone: they are rebuilt when flag_m4 is 1 (which
// then becomes 2) and kept in coef otherwise. The series is cut after K = 10
// without a convergence test; it serves only small X over ground with small |q|.
void calc_method_4(Complex& atten_w, int32_t& flag_m4, const NormParams& norm, Method4Coefficients& coef);

}  // namespace terra
