#include "terra/exact/residue_series_ext.hpp"

#include <cmath>

#include "terra/exact/mode_root_ext.hpp"

namespace terra::exact {
namespace {

constexpr Ext decay_margin = 50.0L;  // e^-50: a term far below any sum it meets

// |t_s| ~ ((3 pi/2)(s + 3/4))^(2/3) and |Im t_s| ~ |t_s| sin(pi/3) for the
// higher modes, whose roots lie near the ray arg t = -pi/3.
constexpr Ext three_pi_over_2 = 4.71238898038468985769L;
constexpr Ext sin_pi_3 = 0.866025403784438646764L;

}  // namespace

ExactSeriesRules::Factor ExactSeriesRules::factor(const SeriesMode& m, const SplitExt& gain, const CExt& q,
                                                  Ext y_upper, Ext y_lower) {
  Ext phase = 2 * phase_size(m.t);
  for (const Ext y : {y_upper, y_lower}) {
    if (y > 0) phase += phase_size(CExt{m.t.re - y, m.t.im});
  }
  const CExt pole = CExt{1, 0} / (m.t - q * q);
  const CExt mantissa = pole * gain.mantissa;
  return {mantissa, abs(mantissa), gain.exponent, phase};
}

Term ExactSeriesRules::term(const Factor& f, const SeriesMode& m, Ext x) {
  return scaled_term(f.mantissa, f.mantissa_abs, static_cast<Ext>(f.exponent) + x * m.t.im, -x * m.t.re);
}

void ExactSeriesRules::Error::add(const Term& term, const SeriesMode& m, const Factor& f, Ext x) {
  rounding += rounding_of(x * m.t_abs + f.phase) * term.magnitude;
}

std::optional<CExt> ResidueSeriesExt::Roots::operator()(int32_t s) const { return mode_root_ext(s, q); }

ResidueSeriesExt::ResidueSeriesExt(const CExt& q)
    : roots_{q},
      last_root_(cbrtl(three_pi_over_2 * (mode_limit + 0.75L) * three_pi_over_2 * (mode_limit + 0.75L))),
      series_(q) {}

void ResidueSeriesExt::set_heights(Ext y_upper, Ext y_lower) {
  y_upper_ = y_upper;
  y_lower_ = y_lower;
  series_.set_heights(y_upper, y_lower);
}

bool ResidueSeriesExt::ends_within_limit(Ext x) const {
  const Ext decay = x * sin_pi_3 * last_root_;
  return decay - (y_upper_ + y_lower_) * sqrtl(last_root_) > decay_margin;
}

Ext ResidueSeriesExt::modes_to_converge(Ext x) {
  constexpr Ext decay_to_converge = 48.0L;  // e^-48: below the extended rounding of any sum
  const Ext first_im = series_.mode(0, roots_)->t.im;
  const Ext root = (decay_to_converge / x - first_im) / sin_pi_3;  // |t| of the last mode summed
  return root * sqrtl(root) / three_pi_over_2;
}

Estimate ResidueSeriesExt::attenuation(Ext x) {
  const auto sum = series_.sum(x, roots_);
  if (sum.stop == SeriesStop::out_of_range) return {{}, no_digit_known};
  // A series cut off at the mode limit is taken to leave out a term as large
  // as its last one for every mode it summed.
  const Ext truncation = sum.ended ? 2 * sum.last : mode_limit * sum.last;
  const Ext error = sum.sum_abs > 0 ? (sum.error.rounding + truncation) / sum.sum_abs : no_digit_known;
  return {sum.w, error};
}

}  // namespace terra::exact
