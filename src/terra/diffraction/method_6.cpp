#include "terra/diffraction/method_6.hpp"

#include <algorithm>
#include <cmath>
#include <optional>

#include "terra/diffraction/contour_node_error.hpp"
#include "terra/diffraction/method_6_lower_gain.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/significance.hpp"
#include "terra/flatearth/method_1.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

// A term below this fraction of its ray's partial sum ends the ray.
constexpr float ray_stop_ratio = 0.0001f;

constexpr float eight_pi = 25.13274f;  // 8 pi, held to 7 digits

const console::Format extended_cancellation{
    console::lit(" CONTOUR INTEGRAL CANCELS BEYOND EXTENDED PRECISION: RELATIVE ERROR ="), console::E(14, 6),
    console::lit(" - NO VALUE")};
const console::Format extended_not_decayed{
    console::lit(" CONTOUR INTEGRAND NOT DECAYED ALONG THE RAYS IN EXTENDED PRECISION - NO VALUE")};
const console::Format extended_out_of_range{
    console::lit(" CONTOUR INTEGRAND BEYOND THE EXTENDED RANGE - NO VALUE")};

// Lengths of the rays in the ray parameter u (negative): long enough for the
// height gains to have decayed, and at least 3/X and 8/X, over which the
// distance factor e^(-iXt) decays by e^-3 and e^-8.
//   L1 = min(-2.75 y1^(1/3) sqrt((y1 + y2)/y1), -3/X)
//   L2 = min(-(14 / y1^(1/4)) (1 - sqrt(y2/y1)/3), -8/X)
// The exponent 1/3 is held as 0.333333 and the factor 1/3 as 0.33333.
Real ray_1_length(Real y1, Real y2, Real x) {
  return fminl(-2.75f * powl(y1, 0.333333f) * sqrtl((y1 + y2) / y1), -3.0f / x);
}
Real ray_2_length(Real y1, Real y2, Real x) {
  return fminl(-(14.0f / powl(y1, 0.25f)) * (1 - 0.33333f * sqrtl(y2 / y1)), -8.0f / x);
}

// F(t) = h(t) g(t, y_lower) at a node, as a split value, with the height gain
// of the higher antenna h(t) = w1(t - y_upper) / (w1'(t) - q w1(t)).
Split node_integrand(int32_t ray, const Complex& t, const NormParams& norm, AiryW& airy) {
  const NodeW1 w1{airy.airy_w(t, AiryKind::w1, 0), airy.airy_w(t, AiryKind::w1, 1)};
  // w1'(t)/w1(t) - q
  const Complex r = CExt(w1.dw.mantissa) / CExt(w1.w.mantissa) * exp_int(w1.dw.exponent - w1.w.exponent) -
                    CExt(norm.q_imp);
  const Split v = airy.airy_w(Complex(t.re - norm.y_upper, t.im), AiryKind::w1, 0);
  Split f{CExt(v.mantissa) / CExt(w1.w.mantissa) / CExt(r), v.exponent - w1.w.exponent};
  if (norm.y_lower > 0.0f) {
    apply_lower_gain(lower_gain_form(ray, t, norm.y_lower), t, norm.y_lower, norm.q_imp, w1, airy, f);
  }
  return f;
}

// The nodes of both rays and F there, for the present case and heights; the
// ray lengths come from the distance of this call.
void rebuild(Method6State& s, const NormParams& norm, AiryW& airy) {
  s.ray_start = 0.0f;
  s.ray_dir = {-1.0f, 1.0f};
  Complex t1;
  mode_roots(0, norm.q_imp, t1);
  s.ray_origin = t1.re;
  s.ray_len = {ray_1_length(norm.y_upper, norm.y_lower, norm.x_dist),
               ray_2_length(norm.y_upper, norm.y_lower, norm.x_dist)};
  s.ray_error_weight_max = {};
  s.ray_reach_max = {};
  for (int32_t j = 0; j < 2; ++j) {
    const Ext span = s.ray_len[j] - s.ray_start;
    s.ray_half[j] = span * 0.5f;
    for (std::size_t k = 0; k < gl48_points; ++k) {
      // The rule's node mapped from [-1, 1] onto [ray_start, L].
      const Real u = (gl48_node[k] * span + s.ray_len[j] + s.ray_start) * 0.5f;
      const Complex t(s.ray_origin + s.ray_dir[j] * u, u);
      s.ray_t[j][k] = t;
      const Split f = node_integrand(j + 1, t, norm, airy);
      s.ray_f[j][k] = f.mantissa;
      s.ray_n[j][k] = f.exponent;
      s.ray_error_weight[j][k] = static_cast<float>(contour_node_error_weight(CExt(t), norm.y_upper, norm.y_lower, s.ray_half[j]));
      s.ray_reach[j][k] = static_cast<float>(abs(CExt(t)) + abs(static_cast<Ext>(s.ray_half[j])));
      s.ray_error_weight_max[j] = std::max(s.ray_error_weight_max[j], s.ray_error_weight[j][k]);
      s.ray_reach_max[j] = std::max(s.ray_reach_max[j], s.ray_reach[j][k]);
    }
  }
}

// dt = (kappa + i) du along ray j, and du = H dx on the rule's interval,
// oriented into one contour (ray 1 inwards, ray 2 outwards).
Complex ray_step(const Method6State& s, int32_t j) {
  const Real orientation = j == 0 ? -1.0f : 1.0f;
  return CExt(Complex(s.ray_dir[j], 1.0f)) * (s.ray_half[j] * orientation);
}

// F(t) e^(-iXt) at node k of ray j, as a single-precision value.
inline Complex node_product(const Method6State& s, int32_t j, std::size_t k, Real x) {
  const Complex z = CExt(Complex(0.0f, -x)) * CExt(s.ray_t[j][k]);  // -i X t
  const Split e = cexp_split(z);
  return CExt(s.ray_f[j][k]) * CExt(e.mantissa) * exp_int(static_cast<int64_t>(s.ray_n[j][k]) + e.exponent);
}

// What the sum leaves for the estimate of its rounding error: per ray, the
// nodes summed and the sum of |Re| + |Im| of their terms (in double
// precision, beside the extended arithmetic of the sum).
struct ContourTally {
  std::array<std::size_t, 2> nodes{};
  std::array<double, 2> moduli{};
};

// The sum of both rays' quadratures of F(t) e^(-iXt) dt; empty when a
// product underflows to zero.
std::optional<CExt> contour_sum(const Method6State& s, Real x, ContourTally& tally) {
  CExt total{0, 0};
  for (int32_t j = 0; j < 2; ++j) {
    const Complex d = ray_step(s, j);
    Complex sum;
    for (std::size_t k = 0; k < gl48_points; ++k) {
      const Complex p = node_product(s, j, k, x);
      if (abs_sum(p) == 0) return std::nullopt;
      const Complex term = CExt(d) * CExt(p) * static_cast<Ext>(gl48_weight[k]);
      sum = CExt(sum) + CExt(term);
      tally.moduli[j] += std::fabs(double{term.re}) + std::fabs(double{term.im});
      tally.nodes[j] = k + 1;
      if (abs_sum(term) / abs_sum(sum) < ray_stop_ratio) break;
    }
    total = total + CExt(sum);
  }
  return total;
}

// Whether the rounding error of the contour sum can exceed the limit of its
// modulus. First a bound that costs nothing per node: each ray's moduli times
// the largest relative error of a term on that ray; only where that bound
// reaches the limit, the root-sum-square estimate from the terms formed again.
bool loses_significance(const Method6State& s, Real x, const CExt& total, const ContourTally& tally) {
  double bound = 0;
  for (int32_t j = 0; j < 2; ++j) {
    bound += (s.ray_error_weight_max[j] + double{x.value()} * s.ray_reach_max[j]) * tally.moduli[j];
  }
  if (!may_lose_significance(bound, total)) return false;
  Ext error_squares = 0;
  for (int32_t j = 0; j < 2; ++j) {
    const Complex d = ray_step(s, j);
    for (std::size_t k = 0; k < tally.nodes[j]; ++k) {
      const Complex term = CExt(d) * CExt(node_product(s, j, k, x)) * static_cast<Ext>(gl48_weight[k]);
      const Ext term_error = abs_sum(CExt(term)) * (s.ray_error_weight[j][k] + x * s.ray_reach[j][k]);
      error_squares += term_error * term_error;
    }
  }
  return single_rounding * significance_loss(error_squares, abs(total)) > largest_significance_loss;
}

// The distance again in extended precision: its W, or zero with the line
// that says why there is none.
void recompute_extended(Complex& atten_w, const NormParams& norm, Method6State& state,
                        console::DiagnosticSink& diagnostics) {
  state.extended_path = true;
  const ExtendedContourSum ext = contour_integral_ext(norm, state, state.ext);
  switch (ext.failure) {
    case ContourFailure::none:
      atten_w = ext.w;
      return;
    case ContourFailure::cancellation:
      diagnostics.write(extended_cancellation, {shown_loss(ext.error_ratio)});
      break;
    case ContourFailure::not_decayed:
      diagnostics.write(extended_not_decayed);
      break;
    case ContourFailure::out_of_range:
      diagnostics.write(extended_out_of_range);
      break;
  }
  state.no_value = true;
  atten_w = Complex{};
}

}  // namespace

void calc_method_6(Complex& atten_w, int32_t& flag_m6, NormParams& norm, const PathParams& path,
                   Method6State& state, AiryW& airy, ReflGeom& geom, console::DiagnosticSink& diagnostics) {
  if (flag_m6 == 1) {
    rebuild(state, norm, airy);
    state.ext = Method6ExtState{};
    flag_m6 = 2;
  }
  state.extended_path = state.no_value = false;
  ContourTally tally;
  const std::optional<CExt> sum = contour_sum(state, norm.x_dist, tally);
  if (!sum) {
    // The integrand is below the single-precision range: ray optics instead.
    calc_method_1(atten_w, path, geom, diagnostics);
    norm.method_code = Method::ray_optics;
    return;
  }
  if (loses_significance(state, norm.x_dist, *sum, tally)) {
    recompute_extended(atten_w, norm, state, diagnostics);
    return;
  }
  const Real r = sqrtl(norm.x_dist / eight_pi);
  atten_w = *sum * static_cast<Ext>(r) * CExt(Complex(-1.0f, -1.0f));
}

}  // namespace terra
