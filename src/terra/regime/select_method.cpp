#include "terra/regime/select_method.hpp"

namespace terra {
namespace {

using enum Method;

// |q| limits of the four branches.
constexpr float q_small = 0.3f, q_medium = 10.0f, q_large = 100.0f;
// P above which the direct and reflected rays are distinct enough for ray optics.
constexpr float p_distinct_rays = 10.0f;
// Largest X of the small-distance series and of the curvature-corrected flat earth.
constexpr float x_series_max = 0.6f, x_curved_flat_max = 0.55f;
// Height sums Y from which the contour integral, not the residue series, serves
// within 90 % of the line-of-sight range: small |q|, and every other |q|.
constexpr float y_contour_small_q = 3.5f, y_contour = 4.0f;

// The quantities of the tree for one distance; each is formed only when a
// test reaches it, from the stored X, heights and the single-precision T.
struct Regime {
  Ext x, y_upper, y_lower;
  Real y;  // Y = y_upper + y_lower
  Real t;  // T

  // Normalised distance at which a height sum Y first gives the two rays room.
  Ext xl() const { return sqrtl(y_upper + t) + sqrtl(y_lower + t) - 2 * sqrtl(static_cast<Ext>(t)); }
  // 90 % of the normalised line-of-sight range.
  Ext xh() const { return 0.9f * (sqrtl(y_lower) + sqrtl(y_upper)); }
  // P = X |i q + Y/(2X)|^2. The modulus is formed and then squared on
  // purpose: the root and the power round differently from re^2 + im^2, and
  // near P = 10 that difference moves a distance from one method to another.
  Ext p(const Complex& q) const {
    const Ext re = y / (2 * x) - q.im;
    const Ext im = q.re;
    return x * powl(sqrtl(re * re + im * im), 2.0f);
  }
  Ext l1() const { return fminl(0.15f * y + 0.12f, 0.42f); }
  Ext l2() const { return fminl(0.06f * y + 0.12f, 0.24f); }
  // The beyond-horizon tail shared by every branch.
  Method diffraction(float y_limit) const {
    if (xh() < x) return residue_series;
    if (y < y_limit) return residue_series;
    return contour_integral;
  }
};

Method branch_small_q(const Regime& r, const NormParams& norm) {
  if (r.xl() > r.x && r.p(norm.q_imp) > p_distinct_rays) return ray_optics;
  if (r.l1() > r.x) return flat_earth;
  if (r.x < x_series_max && 0.2f * r.x - 0.12f * log10l(norm.q_abs) - 0.03f > r.y) return small_distance_series;
  return r.diffraction(y_contour_small_q);
}

Method branch_medium_q(const Regime& r, const NormParams& norm) {
  if (r.xl() > r.x && r.p(norm.q_imp) > p_distinct_rays) return ray_optics;
  if (r.l1() > r.x) return flat_earth;
  if (r.x < x_curved_flat_max && 0.1f * r.x + 0.055f > r.y) return flat_earth_curved;
  return r.diffraction(y_contour);
}

Method branch_large_q(const Regime& r) {
  if (r.l2() > r.x) return flat_earth;
  if (r.xl() > r.x) return ray_optics;
  if (r.x < x_curved_flat_max && 0.4f * r.x + 0.04f > r.y) return flat_earth_curved;
  return r.diffraction(y_contour);
}

Method branch_very_large_q(const Regime& r) {
  if (r.l2() > r.x) return flat_earth;
  if (r.xl() > r.x) return ray_optics;
  if (r.x < x_curved_flat_max && 0.75f - r.x > r.y) return flat_earth_curved;
  return r.diffraction(y_contour);
}

}  // namespace

void select_method(const int32_t& flag_m5, NormParams& norm) {
  if (flag_m5 == 3) {
    norm.method_code = residue_series;
    return;
  }
  Regime r{norm.x_dist, norm.y_upper, norm.y_lower, {}, {}};
  r.y = norm.y_upper + norm.y_lower;
  // T falls linearly from 3 at Y = 30 to 1.5 at Y = 60.
  r.t = r.y < 30.0f ? Real(3.0f) : Real(fmaxl(1.5f, 3.0f - 0.05f * (r.y - 30.0f)));

  if (norm.q_abs < q_small) {
    norm.method_code = branch_small_q(r, norm);
  } else if (norm.q_abs < q_medium) {
    norm.method_code = branch_medium_q(r, norm);
  } else if (norm.q_abs < q_large) {
    norm.method_code = branch_large_q(r);
  } else {
    norm.method_code = branch_very_large_q(r);
  }
}

}  // namespace terra
