#include "terra/exact/contour_integral_ext.hpp"

#include <algorithm>
#include <cmath>

#include "terra/exact/contour_integrand.hpp"
#include "terra/exact/gauss_kronrod_31.hpp"
#include "terra/exact/unit_phasor.hpp"

namespace terra::exact {
namespace {

constexpr Ext panel_phase = 10.0L;  // radians of oscillation of the integrand across a panel
constexpr Ext ray_growth = 0.75L;   // a ray's panel widens by this fraction of its distance from the start
constexpr Ext pole_clearance = 0.8L;  // no panel is wider than this fraction of its distance from t_1
constexpr Ext ray_decay_to_end = 40.0L;   // a ray ends beyond X s = 40 (e^-40 of its start)...
constexpr Ext negligible_panel = 1e-22L;  // ...once a panel adds less than this fraction of its sum
constexpr int32_t ray_panel_limit = 400;
// Nor more panels on the real axis than this, 45 MB of nodes: ten times what
// a path of the stated range that is not steep needs (979, at 30 MHz, k 4,
// both antennas at 20 km). A steep short path needs about
// k (h_lower + h_upper)^2 / 4 d panels (the integrand turns by k H^2/2d
// radians between the origin and the reflected ray's saddle point, and
// panel_phase's bound of it is about five times too wide); the count is known
// before any panel is made, and a segment that would need more leaves the
// integral without a value.
constexpr int32_t segment_panel_limit = 10000;
constexpr Ext ray_reach_limit = 1e7L;  // nor beyond |t| of about 10^7, where the Airy-type phases near 10^11
constexpr Ext saddle_margin = 1.5L;  // c_L at 1.5 times the reflected ray's saddle distance, plus...
constexpr Ext saddle_offset = 2.0L;  // ...a little, for the curvature of the phase near the origin
constexpr Ext axis_exponent_limit = 4000.0L;  // F on the real axis is held unsplit below e^4000
constexpr Ext x_margin = 2.0L;  // the real axis is resolved for X to the horizon's plus this
constexpr int32_t wave_number_samples = 32;  // samples of a stretch for its largest wave number
// c_L of the steepest path of the stated range, both antennas at 20 km at
// 1 km: the saddle lies at m (h_lower + h_upper)/d, and c_L at 1.5 its square.
constexpr Ext reach_of_range = 1.5L * 40 * 40;
// Far left of the turning points the integrand's amplitude changes on the
// scale of |t|: where its phase rate is small a panel there is
// panel_phase (1 + |t| / amplitude_scale) wide, about |t|.
constexpr Ext amplitude_scale = 10.0L;
constexpr CExt ray_in{1, -1};    // direction of the ray at -45 degrees
constexpr CExt ray_out{-1, -1};  // and at -135 degrees
constexpr CExt minus_one_minus_i_over_sqrt_8pi{-0.199471140200716338970L, -0.199471140200716338970L};

// The QUADPACK form of the Kronrod-Gauss error of a panel of absolute
// integral size.
Ext panel_error(Ext difference, Ext size) {
  if (size <= 0) return 0;
  const Ext ratio = std::min(1.0L, 200 * difference / size);
  return size * ratio * sqrtl(ratio);
}

}  // namespace

ContourIntegralExt::ContourIntegralExt(const CExt& q, const CExt& first_root, Ext m)
    : q_(q), first_root_(first_root), deepest_level_(static_cast<int32_t>(ceill(log2l(reach_of_range * m * m + 4)))) {}

void ContourIntegralExt::set_heights(Ext y_upper, Ext y_lower) {
  if (y_upper == y_upper_ && y_lower == y_lower_) return;
  y_upper_ = y_upper;
  y_lower_ = y_lower;
  right_end_ = std::max(first_root_.re, y_upper);
  segment_end_ = right_end_;
  segment_.clear();
  segment_panels_ = 0;
  left_rays_.clear();
  x_limit_ = sqrtl(y_upper) + sqrtl(y_lower) + x_margin;
  right_ray_ = Ray{{right_end_, 0}, ray_in, true, panel_phase / wave_number(right_end_), {0}, {}};
}

// An upper bound of the integrand's wave number on the real axis at t. Each
// of its two waves, direct and reflected, has the phase rate S - X, with S
// the sum of its height gains' rates (sqrt(y - t) above a turning point, and
// less 2 sqrt(-t) for the reflection at t < 0): so |S - X| <= max(S, X), the
// reflected wave's S being the larger, and X at most the largest X whose
// path reaches t. Where both rates are small (far left on steep short paths)
// the amplitude's own scale, 1 at the turning points and |t| far from them,
// bounds the panels instead.
Ext ContourIntegralExt::wave_number(Ext t) const {
  const Ext depth = -t;
  Ext x_reach = x_limit_;
  if (depth > 2 * (saddle_offset + 2)) {
    x_reach = std::min(x_reach, (y_upper_ + y_lower_) / 2 * sqrtl(saddle_margin / (depth / 2 - saddle_offset)));
  }
  const auto gain_rate = [&](Ext y) { return sqrtl(std::max(y - t, 0.0L)); };
  const Ext reflected = gain_rate(y_upper_) + gain_rate(y_lower_) - 2 * sqrtl(std::max(depth, 0.0L));
  const Ext amplitude_rate = 1 / (1 + std::max(depth, 0.0L) / amplitude_scale);
  return amplitude_rate + std::max(reflected, x_reach);
}

ContourIntegralExt::Panel ContourIntegralExt::panel(const CExt& from, const CExt& to) const {
  const CExt mid = (from + to) * 0.5L;
  const CExt half = (to - from) * 0.5L;
  Panel p;
  for (std::size_t k = 0; k < p.size(); ++k) {
    const KronrodNode& rule = gauss_kronrod_31[k];
    Node& node = p[k];
    node.t = mid + half * rule.x;
    const IntegrandValue f = contour_integrand(node.t, q_, y_upper_, y_lower_);
    node.f_dt = f.value.mantissa * half * rule.kronrod_weight;
    node.log_scale = static_cast<Ext>(f.value.exponent);
    if (node.t.im == 0 && fabsl(node.log_scale) < axis_exponent_limit) {
      node.f_dt = node.f_dt * expl(node.log_scale);
      node.log_scale = 0;
    }
    node.f_dt_abs = abs(node.f_dt);
    node.t_abs = abs(node.t);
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

// The stretch of the real axis from right to the next point of the ladder
// -2, -4, -8, ... and its panels: as narrow as its largest wave number asks
// (found on a grid of samples) and as the distance to t_1 allows.
ContourIntegralExt::StretchPlan ContourIntegralExt::plan_stretch(Ext right) const {
  const Ext left = right > -2 ? -2.0L : -exp2l(floorl(log2l(-right)) + 1);
  const Ext length = right - left;
  Ext kappa = 0;
  for (int32_t i = 0; i <= wave_number_samples; ++i)
    kappa = std::max(kappa, wave_number(right - length * i / wave_number_samples));
  const Ext nearest = std::clamp(first_root_.re, left, right);
  const Ext width = std::min(panel_phase / kappa, pole_clearance * abs(CExt{nearest, 0} - first_root_));
  return {left, ceill(length / width)};
}

// Stretches of the real axis from segment_end_ to left, one from each point
// of the ladder to the next, so that any c_L of the ladder is a stretch's
// end. False, before any is made, where the segment would pass
// segment_panel_limit before left.
bool ContourIntegralExt::extend_segment(Ext left) {
  Ext planned = segment_panels_;
  for (Ext right = segment_end_; right > left && planned <= segment_panel_limit;) {
    const StretchPlan plan = plan_stretch(right);
    planned += plan.panels;
    right = plan.left;
  }
  if (!(planned <= segment_panel_limit)) return false;
  while (segment_end_ > left) {
    const StretchPlan plan = plan_stretch(segment_end_);
    Stretch s;
    s.right = segment_end_;
    s.left = plan.left;
    const auto count = static_cast<int32_t>(plan.panels);
    segment_panels_ += count;
    s.half = (s.right - s.left) / (2 * count);
    for (int32_t j = 0; j < count; ++j) {
      s.panels.push_back(panel({s.right - 2 * j * s.half, 0}, {s.right - 2 * (j + 1) * s.half, 0}));
      Ext size = 0, rounding = 0, rounding_per_x = 0;
      for (const Node& node : s.panels.back()) {
        s.held_whole = s.held_whole && node.log_scale == 0;
        size += node.f_dt_abs;
        rounding += rounding_of(node.phase) * node.f_dt_abs;
        rounding_per_x += (rounding_of(node.t_abs) - rounding_of(0)) * node.f_dt_abs;
      }
      s.size.push_back(size);
      s.rounding.push_back(rounding);
      s.rounding_per_x.push_back(rounding_per_x);
    }
    segment_end_ = s.left;
    segment_.push_back(std::move(s));
  }
  return true;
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
    const Term term = scaled_term(node.f_dt, node.f_dt_abs, node.log_scale + x * node.t.im, -x * node.t.re);
    if (term.out_of_range) return {{}, no_digit_known, 0};
    kronrod = kronrod + term.value;
    gauss = gauss + term.value * node.gauss_ratio;
    size += term.magnitude;
    rounding += rounding_of(node.phase + x * node.t_abs) * term.magnitude;
  }
  return {kronrod, panel_error(abs(kronrod - gauss), size) + rounding, size};
}

ContourIntegralExt::Sums ContourIntegralExt::sum_stretch(const Stretch& s, Ext x) const {
  // Node k of panel j lies at mid_j - half x_k: e^(-i X t) = e^(-i X mid_j) e^(i X half x_k),
  // and the panel's sums are e^(-i X mid_j) times the sums of F dt e^(i X half x_k).
  std::array<CExt, gauss_kronrod_31.size()> offset, gauss_offset;
  for (std::size_t k = 0; k < offset.size(); ++k) {
    offset[k] = unit_phasor(x * s.half * gauss_kronrod_31[k].x);
    gauss_offset[k] = offset[k] * (gauss_kronrod_31[k].gauss_weight / gauss_kronrod_31[k].kronrod_weight);
  }
  if (!s.held_whole) return {{}, no_digit_known, 0};
  Sums total;
  for (std::size_t j = 0; j < s.panels.size(); ++j) {
    const Panel& p = s.panels[j];
    // The Kronrod sum on the Kronrod-only (even) and the Gauss (odd) nodes, the Gauss sum on the odd ones.
    CExt kronrod, gauss;
    for (std::size_t k = 0; k < offset.size(); k += 2) kronrod = kronrod + p[k].f_dt * offset[k];
    for (std::size_t k = 1; k < offset.size(); k += 2) {
      kronrod = kronrod + p[k].f_dt * offset[k];
      gauss = gauss + p[k].f_dt * gauss_offset[k];
    }
    const CExt at_mid = unit_phasor(-x * (s.right - (2 * static_cast<Ext>(j) + 1) * s.half));
    const Ext rounding = s.rounding[j] + x * s.rounding_per_x[j];
    total.add({at_mid * kronrod, panel_error(abs(kronrod - gauss), s.size[j]) + rounding, s.size[j]});
  }
  return total;
}

ContourIntegralExt::Sums ContourIntegralExt::sum_ray(Ray& ray, Ext x) {
  Sums total;
  Ext last = 0;
  for (std::size_t i = 0;; ++i) {
    if (i == ray.panels.size()) {
      if (ray.panels.size() == ray_panel_limit || ray.starts.back() > ray_reach_limit) {
        // The ray is cut off: what it leaves out is taken as ten of its last panels.
        total.error += 10 * last;
        break;
      }
      extend(ray);
    }
    const Sums s = sum_panel(ray.panels[i], x);
    total.add(s);
    last = s.size;
    if (x * ray.starts[i] > ray_decay_to_end && s.size <= negligible_panel * total.size) break;
  }
  return total;
}

Estimate ContourIntegralExt::attenuation(Ext x) {
  Sums total = sum_ray(right_ray_, x);
  Ray& out = left_ray(x);
  const Ext left = out.origin.re;
  if (!extend_segment(left)) return {{}, no_digit_known};
  for (std::size_t i = 0; i < segment_.size() && segment_[i].left >= left; ++i) total.add(sum_stretch(segment_[i], x));
  total.add(sum_ray(out, x));
  if (total.error >= no_digit_known) return {{}, no_digit_known};
  const Ext size = abs(total.value);
  const CExt w = total.value * minus_one_minus_i_over_sqrt_8pi * sqrtl(x);
  return {w, size > 0 ? total.error / size : 1.0L};
}

}  // namespace terra::exact
