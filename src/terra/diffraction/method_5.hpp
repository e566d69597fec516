#pragma once

#include <array>
#include <cstdint>

#include "terra/case/records.hpp"
#include "terra/console/console.hpp"
#include "terra/diffraction/airy.hpp"

namespace terra {

// Mode roots and mode factors of the residue series, kept across distances.
struct Method5Cache {
  static constexpr int max_modes = 150;
  std::array<Complex, max_modes> root{};     // T(k)
  std::array<Complex, max_modes> w_root{};   // W(k), mantissa of w at the root
  std::array<int32_t, max_modes> n_w_root{}; // n_W(k)
  std::array<Complex, max_modes> factor{};   // G(k)
  std::array<int32_t, max_modes> n_factor{}; // N(k)
  int32_t roots_held = 0;                    // R
};

// Method 5: residue series of the spherical earth.
void calc_method_5(Complex& atten_w, int32_t& flag_m5, const NormParams& norm, Method5Cache& cache,
                   AiryW& airy, console::Console& console);

}  // namespace terra
