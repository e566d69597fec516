#include "terra/flatearth/refl_geometry.hpp"

#include "terra/flatearth/one_minus_cos.hpp"
#include "terra/flatearth/ray_to_ground.hpp"
#include "terra/flatearth/refl_residual.hpp"
#include "terra/flatearth/zbrens.hpp"

namespace terra {
namespace {

using console::DiagnosticSink;

constexpr float equal_height_limit = 1e-6f;  // h2/h1 - 1 below which the heights count as equal
constexpr float root_tolerance = 1e-5f;      // absolute tolerance on sin psi

// sin psi of the ray from height h_km to the surface point at central angle phi/2.
Real grazing_sine(Real a_km, Real phi, Real h_km) {
  Real sin_psi, r_km;
  ray_to_ground(a_km, phi, h_km, sin_psi, r_km);
  return sin_psi;
}

// Heights that differ: the reflection point lies between the midpoint and the
// lower antenna's foot. The bracket for s = sin psi runs from the larger of
// the midpoint value seen from the lower antenna and a guess interpolated in
// h1/h2 between the foot and the midpoint (where the residual there is not
// negative), up to the smaller of the flat-earth value and the midpoint value
// seen from the higher antenna.
Real solve_reflection(const PathParams& path, Real horizon_dist_lower, ReflGeom& geom, DiagnosticSink& diagnostics) {
  const Real a = path.a_eff_km, h1 = path.h_lower_km, h2 = path.h_upper_km, d = path.d_km, theta = path.theta;
  auto residual = [&](const Real& s) { return refl_residual(s, a, geom); };

  const Real s_mid_upper = grazing_sine(a, theta, h2);
  const Ext height_ratio = d / (h1 + h2);
  const Real s_flat = 1.0f / sqrtl(1.0f + height_ratio * height_ratio);
  const Real x2 = fminl(s_flat, s_mid_upper);
  Real x1 = 0.0f;
  if (2.0f * horizon_dist_lower > d) x1 = fmaxl(grazing_sine(a, theta, h1), 0.0f);
  const Real s_foot_upper = grazing_sine(a, 2.0f * theta, h2);
  Real guess = s_foot_upper + (h1 / h2) * (s_mid_upper - s_foot_upper);
  if (residual(guess) < 0) guess = 0.0f;
  x1 = fmaxl(x1, guess);

  const Real s_root = zbrens(residual, x1, x2, root_tolerance, diagnostics);
  residual(s_root);  // leaves the legs of s_root in geom
  return s_root;
}

}  // namespace

void refl_geometry(Real& sin_psi, const PathParams& path, ReflGeom& geom, DiagnosticSink& diagnostics) {
  const Real a = path.a_eff_km, h1 = path.h_lower_km, h2 = path.h_upper_km, d = path.d_km, theta = path.theta;
  geom.horizon_sq_lower = 2.0f * a * h1 + h1 * h1;
  geom.horizon_sq_upper = 2.0f * a * h2 + h2 * h2;
  const Real horizon_dist_lower = sqrt(geom.horizon_sq_lower);
  const Real horizon_dist_upper = sqrt(geom.horizon_sq_upper);

  if (horizon_dist_lower + horizon_dist_upper <= d) {
    // No line of sight: no reflected ray.
    sin_psi = 0.0f;
    geom.r_direct_km = d;
    geom.r_lower_km = 0.5f * d;
    geom.r_upper_km = 0.5f * d;
    return;
  }

  // Law of cosines between radii a + h1 and a + h2, without the loss of digits of 1 - cos theta.
  geom.r_direct_km = sqrtl(((((h1 + h2) * a * 2.0f + a * a * 2.0f) * one_minus_cos(theta) -
                             cos(theta) * h1 * h2 * 2.0f) +
                            h1 * h1) +
                           h2 * h2);

  if (h1 > 0 && h2 / h1 - 1.0f < equal_height_limit) {
    // Equal heights: the reflection point is the midpoint.
    Real r_km;
    ray_to_ground(a, theta, h1, sin_psi, r_km);
    geom.r_lower_km = r_km;
    geom.r_upper_km = r_km;
    return;
  }
  if (h1 == 0) {
    // Lower antenna on the ground: the reflection point is its foot.
    sin_psi = grazing_sine(a, 2.0f * theta, h2);
    geom.r_upper_km = geom.r_direct_km;
    geom.r_lower_km = 0.0f;
    return;
  }
  sin_psi = solve_reflection(path, horizon_dist_lower, geom, diagnostics);
}

}  // namespace terra
