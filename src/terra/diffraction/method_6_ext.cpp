#include "terra/diffraction/method_6_ext.hpp"

#include <cmath>

#include "terra/diffraction/contour_node_error.hpp"
#include "terra/diffraction/gauss_legendre_48_ext.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/diffraction/significance.hpp"
#include "terra/numeric/scaled_term.hpp"

namespace terra {
namespace {

// A ray has decayed when a panel adds less than this of its terms' moduli.
constexpr long double panel_tail_limit = 1e-10L;
constexpr std::size_t max_panels = 16;

constexpr QuadratureRule<gl48_points> gl48_rule{gl48_node_ext, gl48_weight_ext};

// The sum of one panel's terms F(t) e^(-iXt) dt, with the moduli of the terms
// and the squares of their estimated errors (in units of the extended
// rounding) added to moduli and error_squares; false when a term leaves the
// extended range. half_width is half the panel's length in the ray parameter.
bool panel_sum(const ContourPanel<gl48_points>& panel, const NormParams& norm, Ext half_width, Ext step_abs,
               CExt& sum, Ext& moduli, Ext& error_squares) {
  const Ext x = norm.x_dist;
  for (const ContourNode& node : panel) {
    const Term term =
        scaled_term(node.f_dt, node.f_dt_abs, node.log_scale + x * node.t.im, -x * node.t.re);
    if (term.out_of_range) return false;
    sum = sum + term.value;
    moduli += term.magnitude;
    const Ext error_weight = contour_node_error_weight(node.t, norm.y_upper, norm.y_lower, half_width);
    const Ext term_error = term.magnitude * (error_weight + x * (node.t_abs + step_abs));
    error_squares += term_error * term_error;
  }
  return true;
}

}  // namespace

Method6ExtState method_6_ext_rays(const Method6State& single) {
  Method6ExtState ext;
  for (std::size_t j = 0; j < ext.rays.size(); ++j) {
    // t = (ray_origin + kappa u) + i u for u from ray_start to the (negative)
    // length L: s = -u along the direction -kappa - i, ray 1 inwards.
    ContourRay<gl48_points>& ray = ext.rays[j];
    ray.origin = {single.ray_origin, 0};
    ray.direction = {-static_cast<Ext>(single.ray_dir[j]), -1};
    ray.inward = j == 0;
    ray.first_width = static_cast<Ext>(single.ray_start) - single.ray_len[j];
    ray.starts = {-static_cast<Ext>(single.ray_start)};
  }
  return ext;
}

ExtendedContourSum contour_integral_ext(const NormParams& norm, Method6ExtState& ext) {
  const CExt q = norm.q_imp;
  ExtendedContourSum result;
  CExt sum;
  Ext error_squares = 0;
  for (ContourRay<gl48_points>& ray : ext.rays) {
    const Ext half_width = ray.first_width / 2;
    const Ext step_abs = abs(ray.direction) * half_width;
    Ext ray_moduli = 0;
    bool decayed = false;
    for (std::size_t n = 0; n < max_panels && !decayed; ++n) {
      if (ray.panels.size() == n) {
        ray.extend(gl48_rule, ray.starts.back() + ray.first_width, q, norm.y_upper, norm.y_lower);
      }
      Ext panel_moduli = 0;
      if (!panel_sum(ray.panels[n], norm, half_width, step_abs, sum, panel_moduli, error_squares)) {
        result.failure = ContourFailure::out_of_range;
        return result;
      }
      ray_moduli += panel_moduli;
      decayed = n > 0 && panel_moduli <= panel_tail_limit * ray_moduli;
    }
    if (!decayed) {
      result.failure = ContourFailure::not_decayed;
      return result;
    }
  }
  result.error_ratio = extended_rounding * significance_loss(error_squares, abs(sum));
  if (result.error_ratio > largest_significance_loss) result.failure = ContourFailure::cancellation;
  result.w = attenuation_of_contour_sum(sum, norm.x_dist);
  if (result.failure == ContourFailure::none && !fits_single_range(result.w)) {
    result.failure = ContourFailure::out_of_range;
  }
  return result;
}

}  // namespace terra
