#include "terra/diffraction/method_5_ext.hpp"

#include <cmath>

#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/mode_term_error.hpp"
#include "terra/diffraction/refine_mode_root_ext.hpp"
#include "terra/diffraction/significance.hpp"

namespace terra {
namespace {

constexpr long double relative_term_limit = 1e-8L;
constexpr int32_t small_terms_to_stop = 3;
// A term e^n beyond this is outside the extended range (e^11356).
constexpr int64_t largest_term_exponent = 11000;
constexpr CExt sqrt_pi_e_minus_i_pi_4{1.25331413731550025121L, -1.25331413731550025121L};  // sqrt(pi) e^(-i pi/4)

// The root of mode index i for the present case.
bool build_root(int i, const CExt& q, const Method5Cache& single, Method5ExtCache& ext) {
  Complex start;
  if (i < single.roots_held) {
    start = single.root[static_cast<std::size_t>(i)];
  } else {
    mode_roots(i, Complex(q), start);
  }
  if (!refine_mode_root_ext(start, q, ext.root[i], ext.w_root[i])) return false;
  ext.root_abs[i] = abs(ext.root[i]);
  ext.roots_held = i + 1;
  return true;
}

// w(t - y) / w(t) as a split value, y > 0 subtracted from the real part.
SplitExt gain_ratio(const CExt& t, const SplitExt& w_t, Ext y) {
  const SplitExt a = airy_w_ext(CExt{t.re - y, t.im}, 1, 0);
  return {a.mantissa / w_t.mantissa, a.exponent - w_t.exponent};
}

// The distance-independent factor of mode index i for the present heights.
void build_factor(int i, const NormParams& norm, const CExt& q, Method5ExtCache& ext) {
  const CExt& t = ext.root[i];
  SplitExt g{{1, 0}, 0};
  if (norm.y_upper > 0.0f) {
    g = gain_ratio(t, ext.w_root[i], norm.y_upper);
    if (norm.y_lower > 0.0f) {
      const SplitExt b = gain_ratio(t, ext.w_root[i], norm.y_lower);
      g = {g.mantissa * b.mantissa, g.exponent + b.exponent};
    }
  }
  ext.factor[i] = {g.mantissa / (t - q * q), g.exponent};
  ext.error_weight[i] = mode_term_error_weight(t, q, norm.y_upper, norm.y_lower);
  ext.factors_held = i + 1;
}

}  // namespace

ExtendedResidueSum residue_series_ext(const NormParams& norm, const Method5Cache& single, Method5ExtCache& ext) {
  const CExt q = norm.q_imp;
  const Ext x = norm.x_dist;
  ExtendedResidueSum result;
  CExt sum;
  Ext error_squares = 0;  // of the terms' errors, in units of the extended rounding
  int32_t small_terms = 0;
  for (int k = 1; k <= Method5ExtCache::max_modes && small_terms < small_terms_to_stop; ++k) {
    const int i = k - 1;
    if (k > ext.roots_held && !build_root(i, q, single, ext)) {
      result.failure = ExtendedFailure::root_not_refined;
      return result;
    }
    if (k > ext.factors_held) build_factor(i, norm, q, ext);

    // e^(-i X t_k) e^(n of the factor): exponent as one integer, the rest in the mantissa.
    const CExt& t = ext.root[i];
    const Ext decay = x * t.im;
    const Ext whole = std::trunc(decay);
    const int64_t exponent = ext.factor[i].exponent + static_cast<int64_t>(whole);
    if (exponent > largest_term_exponent) {
      result.failure = ExtendedFailure::out_of_range;
      return result;
    }
    const Ext phase = -(x * t.re);
    const CExt e = CExt{std::cos(phase), std::sin(phase)} * std::exp(decay - whole);
    const CExt term = (ext.factor[i].mantissa * e) * std::exp(static_cast<Ext>(exponent));
    sum = sum + term;
    const Ext term_error = abs(term) * (ext.error_weight[i] + x * ext.root_abs[i]);
    error_squares += term_error * term_error;
    result.modes = k;
    if (k > 1) small_terms = abs(term) <= relative_term_limit * abs(sum) ? small_terms + 1 : 0;
  }

  result.error_ratio = extended_rounding * significance_loss(error_squares, abs(sum));
  if (small_terms < small_terms_to_stop) {
    result.failure = ExtendedFailure::not_converged;
  } else if (result.error_ratio > largest_significance_loss) {
    result.failure = ExtendedFailure::cancellation;
  }
  result.w = (sum * sqrtl(x)) * sqrt_pi_e_minus_i_pi_4;
  if (result.failure == ExtendedFailure::none && !fits_single_range(result.w)) {
    result.failure = ExtendedFailure::out_of_range;
  }
  return result;
}

}  // namespace terra
