#include "terra/diffraction/method_5_ext.hpp"

#include <cmath>

#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/mode_root_newton.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/mode_term_error.hpp"
#include "terra/diffraction/significance.hpp"

namespace terra {
namespace {

constexpr Ext root_tolerance = 1e-15L;
// A term e^n beyond this is outside the extended range (e^11356).
constexpr int64_t largest_term_exponent = 11000;

}  // namespace

Method5SeriesRules::Factor Method5SeriesRules::factor(const SeriesMode& m, const SplitExt& gain, const CExt& q,
                                                      Ext y_upper, Ext y_lower) {
  return {gain.mantissa / (m.t - q * q), gain.exponent, mode_term_error_weight(m.t, q, y_upper, y_lower)};
}

// e^(-i X t) e^(n of the factor): the exponent as one integer, the rest in
// the mantissa.
Method5SeriesRules::Term Method5SeriesRules::term(const Factor& f, const SeriesMode& m, Ext x) {
  const Ext decay = x * m.t.im;
  const Ext whole = std::trunc(decay);
  const int64_t exponent = f.exponent + static_cast<int64_t>(whole);
  if (exponent > largest_term_exponent) return {{}, 0, true};
  const Ext phase = -(x * m.t.re);
  const CExt e = CExt{std::cos(phase), std::sin(phase)} * std::exp(decay - whole);
  const CExt value = (f.mantissa * e) * std::exp(static_cast<Ext>(exponent));
  return {value, abs(value)};
}

void Method5SeriesRules::Error::add(const Term& term, const SeriesMode& m, const Factor& f, Ext x) {
  const Ext term_error = term.magnitude * (f.error_weight + x * m.t_abs);
  squares += term_error * term_error;
}

std::optional<CExt> refine_mode_root_ext(const CExt& start, const CExt& q) {
  const NewtonRoot root = newton_mode_root(start, CExt{1, 0}, q, root_tolerance);
  if (!root.converged) return std::nullopt;
  return root.t;
}

ExtendedResidueSum residue_series_ext(const NormParams& norm, const Method5Cache& single, Method5ExtCache& ext) {
  const CExt q = norm.q_imp;
  const Ext x = norm.x_dist;
  const auto root_of = [&](int32_t i) {
    Complex start;
    if (i < single.roots_held) {
      start = single.root[static_cast<std::size_t>(i)];
    } else {
      mode_roots(i, Complex(q), start);
    }
    return refine_mode_root_ext(start, q);
  };
  ext.set_heights(norm.y_upper, norm.y_lower);
  const SeriesSum<Method5SeriesRules> sum = ext.sum(x, root_of);

  ExtendedResidueSum result;
  result.modes = sum.modes;
  if (sum.stop == SeriesStop::no_root) {
    result.failure = ExtendedFailure::root_not_refined;
    return result;
  }
  if (sum.stop == SeriesStop::out_of_range) {
    result.failure = ExtendedFailure::out_of_range;
    return result;
  }
  result.error_ratio = extended_rounding * significance_loss(sum.error.squares, sum.sum_abs);
  result.w = sum.w;
  if (!sum.ended) {
    result.failure = ExtendedFailure::not_converged;
  } else if (result.error_ratio > largest_significance_loss) {
    result.failure = ExtendedFailure::cancellation;
  } else if (!fits_single_range(result.w)) {
    result.failure = ExtendedFailure::out_of_range;
  }
  return result;
}

}  // namespace terra
