#include "terra/flatearth/one_minus_cos.hpp"

namespace terra {
namespace {

constexpr float series_limit = 0.2f;  // |x| up to which the series serves

}  // namespace

Real one_minus_cos(Real x) {
  if (abs(x) > series_limit) return 1.0f - cos(x);
  if (x == 0) return 0.0f;
  const Real x_sq = x * x;
  return x_sq * (0.5f - x_sq / 24.0f);
}

}  // namespace terra
