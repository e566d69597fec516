#include "terra/flatearth/refl_residual.hpp"

namespace terra {
namespace {

constexpr float series_ratio = 50.0f;  // T > 50 A: the binomial series of the leg serves

// Distance along a ray that leaves the surface at grazing angle psi until it
// reaches the height whose horizon square is A: the positive root of
// r^2 + 2 t r - A = 0 with t = a s, T = t^2. Where A is small against T the
// root sqrt(A + T) - t loses digits, and its binomial series is used instead.
Real leg_length(Real horizon_sq, Real t, Real t_sq) {
  if (series_ratio * horizon_sq < t_sq) {
    const Real x = horizon_sq / t_sq;
    return (0.5f * horizon_sq / t) * (1.0f - x * (0.25f - 0.125f * x));
  }
  return sqrtl(horizon_sq + t_sq) - t;
}

}  // namespace

Real refl_residual(const Real& s, Real a_km, ReflGeom& geom) {
  const Real t = s * a_km;
  const Real t_sq = t * t;
  geom.r_lower_km = leg_length(geom.horizon_sq_lower, t, t_sq);
  geom.r_upper_km = leg_length(geom.horizon_sq_upper, t, t_sq);
  const Real r1 = geom.r_lower_km, r2 = geom.r_upper_km, r0 = geom.r_direct_km;
  return ((r1 + r2) * (r1 + r2) - 4.0f * r1 * r2 * (s * s)) - r0 * r0;
}

}  // namespace terra
