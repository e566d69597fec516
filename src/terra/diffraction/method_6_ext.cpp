#include "terra/diffraction/method_6_ext.hpp"

#include <cmath>

#include "terra/diffraction/contour_node_error.hpp"
#include "terra/diffraction/gauss_legendre_48_ext.hpp"
#include "terra/diffraction/lower_gain_ext.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/diffraction/significance.hpp"

namespace terra {
namespace {

// A ray has decayed when a panel adds less than this of its terms' moduli.
constexpr long double panel_tail_limit = 1e-10L;
constexpr int max_panels = 16;
// A term e^n beyond this is outside the extended range (e^11356).
constexpr long double largest_term_exponent = 11000;
constexpr long double eight_pi = 25.1327412287183459077L;  // 8 pi

// F(t) = w1(t - y_upper) / (w1'(t) - q w1(t)) g(t, y_lower), the first
// factor as the single-precision sum forms it, w1(t - y_upper) / w1(t) over
// w1'(t)/w1(t) - q.
SplitExt node_integrand(const CExt& t, const NormParams& norm) {
  const CExt q = norm.q_imp;
  const SplitExt w1 = airy_w_ext(t, 1, 0), dw1 = airy_w_ext(t, 1, 1);
  const CExt r = on_exponent(dw1, w1.exponent) / w1.mantissa - q;  // w1'/w1 - q
  const SplitExt v = airy_w_ext(CExt{t.re - norm.y_upper, t.im}, 1, 0);
  SplitExt f{v.mantissa / w1.mantissa / r, v.exponent - w1.exponent};
  if (norm.y_lower > 0.0f) {
    const SplitExt g = lower_gain_ext(t, norm.y_lower, q, w1, dw1);
    f = {f.mantissa * g.mantissa, f.exponent + g.exponent};
  }
  return f;
}

// Panel n of ray j (index 0 or 1): the stretch [n L, (n + 1) L] of the ray
// parameter, L the ray's length, in the single-precision state's mapping.
ContourPanel build_panel(const NormParams& norm, const Method6State& s, int j, int n) {
  const Ext length = static_cast<Ext>(s.ray_len[j]) - s.ray_start;
  const Ext start = s.ray_start + n * length;
  const Ext half = length / 2;
  const Ext orientation = j == 0 ? -1 : 1;  // ray 1 inwards, ray 2 outwards
  ContourPanel panel;
  panel.step = CExt{static_cast<Ext>(s.ray_dir[j]), 1} * (half * orientation);
  for (std::size_t k = 0; k < gl48_points; ++k) {
    const Ext u = (gl48_node_ext[k] * length + 2 * start + length) / 2;
    const CExt t{s.ray_origin + s.ray_dir[j] * u, u};
    panel.t[k] = t;
    panel.f[k] = node_integrand(t, norm);
    panel.error_weight[k] = contour_node_error_weight(t, norm.y_upper, norm.y_lower, half);
  }
  return panel;
}

// The sum of one panel's terms F(t) e^(-iXt) dt, with the moduli of the terms
// and the squares of their estimated errors (in units of the extended
// rounding) added to moduli and error_squares; false when a term leaves the
// extended range.
bool panel_sum(const ContourPanel& panel, Ext x, CExt& sum, Ext& moduli, Ext& error_squares) {
  for (std::size_t k = 0; k < gl48_points; ++k) {
    // F e^(-iXt): the exponent as one integer, the rest in the mantissa.
    const CExt& t = panel.t[k];
    const Ext decay = x * t.im;
    const Ext whole = std::trunc(decay);
    const Ext exponent = static_cast<Ext>(panel.f[k].exponent) + whole;
    if (exponent > largest_term_exponent) return false;
    const Ext phase = -(x * t.re);
    const CExt e = CExt{std::cos(phase), std::sin(phase)} * std::exp(decay - whole);
    const CExt term = panel.step * (panel.f[k].mantissa * e) * (gl48_weight_ext[k] * std::exp(exponent));
    sum = sum + term;
    const Ext term_abs = abs(term);
    moduli += term_abs;
    const Ext term_error = term_abs * (panel.error_weight[k] + x * (abs(t) + abs(panel.step)));
    error_squares += term_error * term_error;
  }
  return true;
}

}  // namespace

ExtendedContourSum contour_integral_ext(const NormParams& norm, const Method6State& single, Method6ExtState& ext) {
  const Ext x = norm.x_dist;
  ExtendedContourSum result;
  CExt sum;
  Ext error_squares = 0;
  for (int j = 0; j < 2; ++j) {
    std::vector<ContourPanel>& panels = ext.rays[static_cast<std::size_t>(j)];
    Ext ray_moduli = 0;
    bool decayed = false;
    for (int n = 0; n < max_panels && !decayed; ++n) {
      if (static_cast<int>(panels.size()) == n) panels.push_back(build_panel(norm, single, j, n));
      Ext panel_moduli = 0;
      if (!panel_sum(panels[static_cast<std::size_t>(n)], x, sum, panel_moduli, error_squares)) {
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
  result.w = sum * std::sqrt(x / eight_pi) * CExt{-1, -1};
  if (result.failure == ContourFailure::none && !fits_single_range(result.w)) {
    result.failure = ContourFailure::out_of_range;
  }
  return result;
}

}  // namespace terra
