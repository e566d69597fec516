#include "terra/exact/contour_integral_ext.hpp"

#include <algorithm>
#include <cmath>

#include "terra/exact/contour_integrand.hpp"
#include "terra/exact/gauss_kronrod_15.hpp"

namespace terra::exact {
namespace {

constexpr Ext panel_phase = 4.0L;   // radians of oscillation of the integrand across a panel
constexpr Ext ray_growth = 0.25L;   // a ray's panel widens by this fraction of its distance from the start
constexpr Ext pole_clearance = 0.5L;  // no panel is wider than this fraction of its distance from t_1
constexpr Ext ray_decay_to_end = 40.0L;   // a ray ends beyond X s = 40 (e^-40 of its start)...
constexpr Ext negligible_panel = 1e-22L;  // ...once a panel adds less than this fraction of its sum
constexpr int32_t ray_panel_limit = 400;
constexpr Ext saddle_margin = 1.5L;  // c_L at 1.5 times the reflected ray's saddle distance, plus...
constexpr Ext saddle_offset = 2.0L;  // ...a little, for the curvature of the phase near the origin
constexpr Ext reach_of_domain = 0.015L;  // 1.5 (0.1 m)^2: c_L of the steepest path of the domain
constexpr CExt ray_in{1, -1};    // direction of the ray at -45 degrees
constexpr CExt ray_out{-1, -1};  // and at -135 degrees
constexpr CExt minus_one_minus_i_over_sqrt_8pi{-0.199471140200716338970L, -0.199471140200716338970L};

// The QUADPACK form of the Kronrod-Gauss error of a panel of absolute
// integral size.
Ext panel_error(Ext difference, Ext size) {
  if (size <= 0) return 0;
  return size * std::min(1.0L, powl(200 * difference / size, 1.5L));
}

}  // namespace

ContourIntegralExt::ContourIntegralExt(const CExt& q, const CExt& first_root, Ext m)
    : q_(q), first_root_(first_root), deepest_level_(static_cast<int32_t>(ceill(log2l(reach_of_domain * m * m + 4)))) {}

void ContourIntegralExt::set_heights(Ext y_upper, Ext y_lower) {
  if (y_upper == y_upper_ && y_lower == y_lower_) return;
  y_upper_ = y_upper;
  y_lower_ = y_lower;
  right_end_ = std::max(first_root_.re, y_upper);
  segment_end_ = right_end_;
  segment_.clear();
  segment_left_.clear();
  left_rays_.clear();
  wave_number_cap_ = 1.5L * (sqrtl(y_upper) + sqrtl(y_lower)) + 3;
  right_ray_ = Ray{{right_end_, 0}, ray_in, true, panel_phase / wave_number(right_end_), {0}, {}};
}

// An upper bound of the integrand's wave number on the real axis at t: the
// phase rates of the height gains and of the reflected wave, and the largest
// X whose path reaches t.
Ext ContourIntegralExt::wave_number(Ext t) const {
  const Ext depth = -t;
  Ext x_reach = wave_number_cap_;
  if (depth > 2 * (saddle_offset + 2)) {
    x_reach = std::min(x_reach, (y_upper_ + y_lower_) / 2 * sqrtl(saddle_margin / (depth / 2 - saddle_offset)));
  }
  return 1 + sqrtl(fabsl(t - y_upper_)) + sqrtl(fabsl(t - y_lower_)) + 2 * sqrtl(std::max(depth, 0.0L)) + x_reach;
}

ContourIntegralExt::Panel ContourIntegralExt::panel(const CExt& from, const CExt& to) const {
  const CExt mid = (from + to) * 0.5L;
  const CExt half = (to - from) * 0.5L;
  Panel p;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const KronrodNode& rule = gauss_kronrod_15[k];
    Node& node = p[k];
    node.t = mid + half * rule.x;
    const IntegrandValue f = contour_integrand(node.t, q_, y_upper_, y_lower_);
    node.f_dt = f.value.mantissa * half * rule.kronrod_weight;
    node.log_scale = static_cast<Ext>(f.value.exponent);
    node.gauss_ratio = rule.gauss_weight / rule.kronrod_weight;
    node.phase = f.phase;
  }
  return p;
}

void ContourIntegralExt::extend(Ray& ray) {
  const Ext s0 = ray.starts.back();
  const CExt near = ray.origin + ray.direction * s0;
  const Ext s1 = s0 + std::min(ray_growth * s0 + ray.first_width, pole_clearance * abs(near - first_root_) / abs(ray.direction));
  const CExt far = ray.origin + ray.direction * s1;
  ray.panels.push_back(ray.inward ? panel(far, near) : panel(near, far));
  ray.starts.push_back(s1);
}

// Panels of the real axis from segment_end_ to left, each ending at every
// point -2^j of the ladder it crosses, so that any c_L of the ladder is a
// panel end.
void ContourIntegralExt::extend_segment(Ext left) {
  while (segment_end_ > left) {
    const Ext ladder = segment_end_ > -2 ? -2.0L : -exp2l(floorl(log2l(-segment_end_)) + 1);
    const Ext guess = panel_phase / wave_number(segment_end_);
    const Ext width = std::min(panel_phase / std::max(wave_number(segment_end_), wave_number(segment_end_ - guess)),
                               pole_clearance * abs(CExt{segment_end_, 0} - first_root_));
    const Ext next = std::max(segment_end_ - width, ladder);
    segment_.push_back(panel({segment_end_, 0}, {next, 0}));
    segment_left_.push_back(next);
    segment_end_ = next;
  }
}

// The outgoing ray of X: from Re t_1 when both antennas are on the ground
// (the whole path is then the two rays), else from the ladder point
// -2^level beyond the reflected ray's saddle point.
ContourIntegralExt::Ray& ContourIntegralExt::left_ray(Ext x) {
  int32_t level = -1;
  Ext origin = right_end_;
  if (y_upper_ + y_lower_ > 0) {
    const Ext saddle = (y_upper_ + y_lower_) / (2 * x);
    const Ext depth = saddle_margin * saddle * saddle + saddle_offset;
    level = std::clamp(static_cast<int32_t>(ceill(log2l(depth))), 1, deepest_level_);
    origin = -exp2l(level);
  }
  auto [it, fresh] = left_rays_.try_emplace(level);
  if (fresh) it->second = Ray{{origin, 0}, ray_out, false, panel_phase / wave_number(origin), {0}, {}};
  return it->second;
}

ContourIntegralExt::Sums ContourIntegralExt::sum_panel(const Panel& p, Ext x) const {
  CExt kronrod, gauss;
  Ext size = 0, rounding = 0;
  for (const Node& node : p) {
    const Term term = scaled_term(node.f_dt, node.log_scale + x * node.t.im, -x * node.t.re);
    if (term.out_of_range) return {{}, no_digit_known, 0};
    const CExt v = term.value;
    kronrod = kronrod + v;
    gauss = gauss + v * node.gauss_ratio;
    const Ext magnitude = abs(v);
    size += magnitude;
    rounding += rounding_of(node.phase + x * abs(node.t)) * magnitude;
  }
  return {kronrod, panel_error(abs(kronrod - gauss), size) + rounding, size};
}

ContourIntegralExt::Sums ContourIntegralExt::sum_ray(Ray& ray, Ext x) {
  Sums total;
  Ext last = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == ray.panels.size()) {
      if (ray.panels.size() == ray_panel_limit) {
        // The ray is cut off: what it leaves out is taken as ten of its last panels.
        total.error += 10 * last;
        break;
      }
      extend(ray);
    }
    const Sums s = sum_panel(ray.panels[i], x);
    total.value = total.value + s.value;
    total.error += s.error;
    total.size += s.size;
    last = s.size;
    if (x * ray.starts[i] > ray_decay_to_end && s.size <= negligible_panel * total.size) break;
  }
  return total;
}

Estimate ContourIntegralExt::attenuation(Ext x) {
  Sums total = sum_ray(right_ray_, x);
  Ray& out = left_ray(x);
  const Ext left = out.origin.re;
  extend_segment(left);
  for (std::size_t i = 0; i < segment_.size() && segment_left_[i] >= left; ++i) {
    const Sums s = sum_panel(segment_[i], x);
    total.value = total.value + s.value;
    total.error += s.error;
    total.size += s.size;
  }
  const Sums o = sum_ray(out, x);
  total.value = total.value + o.value;
  total.error += o.error;
  if (total.error >= no_digit_known) return {{}, no_digit_known};
  const Ext size = abs(total.value);
  const CExt w = total.value * minus_one_minus_i_over_sqrt_8pi * sqrtl(x);
  return {w, size > 0 ? total.error / size : 1.0L};
}

}  // namespace terra::exact
