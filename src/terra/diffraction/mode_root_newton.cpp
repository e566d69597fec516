#include "terra/diffraction/mode_root_newton.hpp"

#include <cmath>
#include <cstdint>

#include "terra/diffraction/airy_ext.hpp"

namespace terra {
namespace {

constexpr int32_t max_corrections = 40;

}  // namespace

NewtonRoot newton_mode_root(const CExt& start, const CExt& alpha, const CExt& beta, Ext relative_tolerance) {
  CExt t = start;
  for (int32_t corrections = 1; corrections <= max_corrections; ++corrections) {
    const SplitExt w = airy_w_ext(t, 1, 0);
    const SplitExt w_prime = airy_w_ext(t, 1, 1);
    const CExt r = w_prime.mantissa / w.mantissa * expl(static_cast<Ext>(w_prime.exponent - w.exponent));
    const CExt step = (alpha * r - beta) / (alpha * t - beta * r);
    t = t - step;
    if (abs(step) <= relative_tolerance * abs(t)) return {t, true};
  }
  return {t, false};
}

}  // namespace terra
