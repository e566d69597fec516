#include "terra/diffraction/method_5.hpp"

#include <algorithm>
#include <cstdint>
#include <cmath>
#include <memory>


#include "terra/diffraction/mode_term_error.hpp"
#include "terra/diffraction/refine_mode_root.hpp"
#include "terra/diffraction/significance.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

constexpr int32_t new_case = 1, factors_valid = 3;
constexpr float relative_term_limit = 0.001f;
constexpr Complex sqrt_pi_e_minus_i_pi_4{1.2533140f, -1.2533140f};  // sqrt(pi) e^(-i pi/4), held to 8 digits

const console::Format series_not_converged{console::lit(" RESIDUE SERIES DID NOT CONVERGE: SUM ="),
                                           console::E(14, 6), console::E(14, 6), console::lit(" LAST TERM ="),
                                           console::E(14, 6), console::E(14, 6)};
const console::Format extended_cancellation{
    console::lit(" RESIDUE SERIES CANCELS BEYOND EXTENDED PRECISION: RELATIVE ERROR ="), console::E(14, 6),
    console::lit(" - NO VALUE")};
const console::Format extended_not_converged{
    console::lit(" RESIDUE SERIES DID NOT CONVERGE IN EXTENDED PRECISION IN"), console::I(4),
    console::lit(" MODES - NO VALUE")};
const console::Format extended_out_of_range{
    console::lit(" RESIDUE SERIES BEYOND THE EXTENDED RANGE - NO VALUE")};
const console::Format extended_root_failed{
    console::lit(" MODE ROOT NOT REFINED IN EXTENDED PRECISION - NO VALUE")};

bool is_zero(const Complex& z) { return z.re == 0.0f && z.im == 0.0f; }

// Whether the series may stop after term: |term / sum| < 0.001, the complex
// quotient formed and its modulus taken.
bool term_below_limit(const Complex& term, const Complex& sum) {
  return abs(CExt(term) / CExt(sum)) < relative_term_limit;
}

// Height gain w(t - y) of an antenna at normalised height y > 0, in split form.
Split height_gain(const Complex& t, Real y, AiryW& airy) {
  const Complex shifted{t.re - y, t.im};
  return airy.airy_w(shifted, AiryKind::w1, 0);
}

// The distance-independent factor of mode k (index i): the height-gain ratios
// over t_k - q^2, its root refined first when the held one is not valid.
void build_mode(int i, bool refine, const NormParams& norm, Method5Cache& c, AiryW& airy,
                console::DiagnosticSink& diagnostics) {
  if (refine && i >= c.roots_kept) {
    Split w_before, w_prime_before;
    const bool converged = refine_mode_root(i, norm.q_imp, c.root[i], w_before, w_prime_before, airy, diagnostics);
    // The refinement's w belongs to the root before its last correction
    // delta. Near a zero of w (large |q|, horizontal polarisation) w changes
    // there by the factor 1 + q delta, up to tens of per cent, so the height
    // gains divide by w at the root itself.
    c.w_root[i] = airy.airy_w(c.root[i], AiryKind::w1, 0);
    // A root whose refinement wrote a line is refined again by the next case,
    // so that the line is written again.
    if (converged && i == c.roots_kept) c.roots_kept = i + 1;
  }
  if (refine) c.roots_held = i + 1;
  const Complex& t = c.root[i];
  const CExt w_t = c.w_root[i].mantissa;
  const int32_t n_w = c.w_root[i].exponent;
  Complex g{1.0f, 0.0f};
  int32_t n_g = 0;
  if (norm.y_upper > 0.0f) {
    const Split a = height_gain(t, norm.y_upper, airy);
    g = CExt(a.mantissa) / w_t;
    n_g = a.exponent - n_w;
    if (norm.y_lower > 0.0f) {
      const Split b = height_gain(t, norm.y_lower, airy);
      g = (CExt(g) * CExt(b.mantissa)) / w_t;
      n_g = n_g + b.exponent - n_w;
    }
  }
  const CExt q = norm.q_imp;
  c.factor[i] = CExt(g) / (CExt(t) - q * q);
  c.n_factor[i] = n_g;
  c.error_weight[i] = static_cast<float>(mode_term_error_weight(CExt(t), q, norm.y_upper, norm.y_lower));
  c.error_weight_max[i] = i == 0 ? c.error_weight[i] : std::max(c.error_weight[i], c.error_weight_max[i - 1]);
  c.root_abs[i] = static_cast<float>(i == 0 ? abs(CExt(t)) : std::max(abs(CExt(t)), static_cast<Ext>(c.root_abs[i - 1])));
  c.factors_held = i + 1;
}

// Term k (index i) of the series at the normalised distance x: the mode
// factor times the distance factor e^(-i X t_k) = E e^(n_E), the exponents
// combined as one integer.
inline Complex mode_term(Method5Cache& c, int i, Real x) {
  const Complex& t = c.root[i];
  const Complex phase{x * t.im, -(x * t.re)};
  const Split e = cexp_split(phase);
  return (CExt(c.factor[i]) * CExt(e.mantissa)) * c.term_scale[i].at(static_cast<int64_t>(c.n_factor[i]) + e.exponent);
}

// Whether the rounding error of the sum of the first modes can exceed the
// limit of its modulus. First a bound that costs nothing per mode: the moduli
// summed times the largest relative error of a term (the errors grow with the
// mode, and the weights are kept as running maxima); only where that bound
// reaches the limit, the root-sum-square estimate from the terms formed again.
bool loses_significance(Method5Cache& c, int modes, Real x, const Complex& sum, double moduli) {
  const int last = modes - 1;
  const double largest_error = c.error_weight_max[last] + double{x.value()} * c.root_abs[last];
  if (!may_lose_significance(largest_error * moduli, CExt(sum))) return false;
  Ext error_squares = 0;
  for (int i = 0; i < modes; ++i) {
    const Ext term_error = abs_sum(CExt(mode_term(c, i, x))) * (c.error_weight[i] + x * c.root_abs[i]);
    error_squares += term_error * term_error;
  }
  return single_rounding * significance_loss(error_squares, abs(CExt(sum))) > largest_significance_loss;
}

// The distance again in extended precision: its W, or zero with the line
// that says why there is none.
void recompute_extended(Complex& atten_w, const NormParams& norm, Method5Cache& cache,
                        console::DiagnosticSink& diagnostics) {
  cache.extended_path = true;
  if (!cache.ext) cache.ext = std::make_unique<Method5ExtCache>(norm.q_imp);
  const ExtendedResidueSum ext = residue_series_ext(norm, cache, *cache.ext);
  switch (ext.failure) {
    case ExtendedFailure::none:
      atten_w = ext.w;
      return;
    case ExtendedFailure::cancellation:
      diagnostics.write(extended_cancellation, {shown_loss(ext.error_ratio)});
      break;
    case ExtendedFailure::not_converged:
      diagnostics.write(extended_not_converged, {ext.modes});
      break;
    case ExtendedFailure::out_of_range:
      diagnostics.write(extended_out_of_range);
      break;
    case ExtendedFailure::root_not_refined:
      diagnostics.write(extended_root_failed);
      break;
  }
  cache.no_value = true;
  atten_w = Complex{};
}

}  // namespace

void calc_method_5(Complex& atten_w, int32_t& flag_m5, const NormParams& norm, Method5Cache& cache,
                   AiryW& airy, console::DiagnosticSink& diagnostics) {
  if (flag_m5 == new_case) {
    cache.roots_held = 1;
    cache.ext.reset();
    if (!same_bits(norm.q_imp, cache.roots_q)) {
      cache.roots_kept = 0;
      cache.roots_q = norm.q_imp;
    }
  }
  cache.extended_path = cache.no_value = false;
  const Real x = norm.x_dist;
  Complex sum, term;
  // Sum of |Re| + |Im| of the terms, for the error estimate only: in double
  // precision, beside the extended arithmetic of the series.
  double moduli = 0;
  int modes = 0;
  bool converged = false;
  for (int k = 1; k <= Method5Cache::max_modes; ++k) {
    const int i = k - 1;
    // Mode data: rebuilt on a new case or new heights, and for any mode that
    // the present heights have not reached yet.
    if (flag_m5 < factors_valid || k > cache.factors_held) {
      build_mode(i, flag_m5 == new_case || k > cache.roots_held, norm, cache, airy, diagnostics);
    }
    term = mode_term(cache, i, x);
    sum = CExt(sum) + CExt(term);
    moduli += std::fabs(double{term.re}) + std::fabs(double{term.im});
    modes = k;

    if (k == 1) continue;
    if (is_zero(sum)) {
      // Every term so far is below the single-precision range: W is zero.
      if (is_zero(term)) {
        converged = true;
        break;
      }
    } else if (term_below_limit(term, sum)) {
      converged = true;
      break;
    }
  }
  flag_m5 = factors_valid;
  if (loses_significance(cache, modes, x, sum, moduli)) {
    recompute_extended(atten_w, norm, cache, diagnostics);
    return;
  }
  if (!converged) diagnostics.write(series_not_converged, {sum.re, sum.im, term.re, term.im});
  atten_w = (CExt(sum) * sqrt(x)) * CExt(sqrt_pi_e_minus_i_pi_4);
}

}  // namespace terra
