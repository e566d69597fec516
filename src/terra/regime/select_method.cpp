#include "terra/regime/select_method.hpp"

namespace terra {
namespace {

// Method codes.
constexpr int32_t ray_optics = 1, flat_earth = 2, flat_earth_curved = 3, small_distance_series = 4,
                  residue_series = 5, contour_integral = 6;

// |q| limits of the four branches.
constexpr float q_small = 0.3f, q_medium = 10.0f, q_large = 100.0f;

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
  // X |i q + Y/(2X)|^2: the rays are distinct enough for ray optics above 10.
  Ext p(const Complex& q) const {
    const Ext re = y / (2 * x) - q.im;
    const Ext im = q.re;
    return x * powl(sqrtl(re * re + im * im), 2.0f);
  }
  Ext l1() const { return fminl(0.15f * y + 0.12f, 0.42f); }
  Ext l2() const { return fminl(0.06f * y + 0.12f, 0.24f); }
  // The beyond-horizon tail shared by every branch.
  int32_t diffraction(float y_limit) const {
    if (xh() < x) return residue_series;
    if (y < y_limit) return residue_series;
    return contour_integral;
  }
};

int32_t branch_small_q(const Regime& r, const NormParams& norm) {
  if (r.xl() > r.x && r.p(norm.q_imp) > 10.0f) return ray_optics;
  if (r.l1() > r.x) return flat_earth;
  if (r.x < 0.6f && 0.2f * r.x - 0.12f * log10l(norm.q_abs) - 0.03f > r.y) return small_distance_series;
  return r.diffraction(3.5f);
}

int32_t branch_medium_q(const Regime& r, const NormParams& norm) {
  if (r.xl() > r.x && r.p(norm.q_imp) > 10.0f) return ray_optics;
  if (r.l1() > r.x) return flat_earth;
  if (r.x < 0.55f && 0.1f * r.x + 0.055f > r.y) return flat_earth_curved;
  return r.diffraction(4.0f);
}

int32_t branch_large_q(const Regime& r) {
  if (r.l2() > r.x) return flat_earth;
  if (r.xl() > r.x) return ray_optics;
  if (r.x < 0.55f && 0.4f * r.x + 0.04f > r.y) return flat_earth_curved;
  return r.diffraction(4.0f);
}

int32_t branch_very_large_q(const Regime& r) {
  if (r.l2() > r.x) return flat_earth;
  if (r.xl() > r.x) return ray_optics;
  if (r.x < 0.55f && 0.75f - r.x > r.y) return flat_earth_curved;
  return r.diffraction(4.0f);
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
