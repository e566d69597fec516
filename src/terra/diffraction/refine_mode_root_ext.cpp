/*
 * Newton iteration written in the ratio w'/w, so the two split exponents enter only as their
 * difference.
 */
#include "terra/diffraction/refine_mode_root_ext.hpp"

#include <cmath>

namespace terra {
namespace {

constexpr long double relative_tolerance = 1e-15L;
constexpr int max_corrections = 30;

}  // namespace

bool refine_mode_root_ext(const CExt& start, const CExt& q, CExt& t, SplitExt& w_at_root) {
  t = start;
  for (int corrections = 1; corrections <= max_corrections; ++corrections) {
    const SplitExt w = airy_w_ext(t, 1, 0);
    const SplitExt w_prime = airy_w_ext(t, 1, 1);
    const CExt r = (w_prime.mantissa / w.mantissa) * std::exp(static_cast<long double>(w_prime.exponent - w.exponent));
    // Numerator and denominator of (w' - q w) / (t w - q w'), each divided by w.
    const CExt delta = (r - q) / (t - q * r);
    t = t - delta;
    if (abs(delta) < relative_tolerance * abs(t)) {
      // The loop's w belongs to t before this last correction.
      w_at_root = airy_w_ext(t, 1, 0);
      return true;
    }
  }
  // Here t holds the last iterate and w_at_root is left unwritten.
  return false;
}

}  // namespace terra
