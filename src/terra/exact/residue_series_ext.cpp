#include "terra/exact/residue_series_ext.hpp"

#include <cmath>

#include "terra/exact/mode_root_ext.hpp"
#include "terra/exact/split_ext_ops.hpp"

namespace terra::exact {
namespace {

constexpr CExt sqrt_pi_e_minus_i_pi_4{1.25331413731550025121L, -1.25331413731550025121L};
// A term below this fraction of the sum, in this many consecutive falling
// terms, ends the series.
constexpr Ext term_tolerance = 1e-21L;
constexpr int32_t quiet_terms_to_end = 3;
constexpr Ext decay_margin = 50.0L;  // e^-50: a term far below any sum it meets

// |t_s| ~ ((3 pi/2)(s + 3/4))^(2/3) and |Im t_s| ~ |t_s| sin(pi/3) for the
// higher modes, whose roots lie near the ray arg t = -pi/3.
constexpr Ext three_pi_over_2 = 4.71238898038468985769L;
constexpr Ext sin_pi_3 = 0.866025403784438646764L;

}  // namespace

void ResidueSeriesExt::set_heights(Ext y_upper, Ext y_lower) {
  if (y_upper == y_upper_ && y_lower == y_lower_) return;
  y_upper_ = y_upper;
  y_lower_ = y_lower;
  factors_.clear();
}

const ResidueSeriesExt::Mode& ResidueSeriesExt::mode(int32_t s) {
  while (static_cast<int32_t>(modes_.size()) <= s) {
    const CExt t = mode_root_ext(static_cast<int32_t>(modes_.size()), q_);
    modes_.push_back({t, airy_w_ext(t, 1, 0), abs(t)});
  }
  return modes_[s];
}

const ResidueSeriesExt::Factor& ResidueSeriesExt::factor(int32_t s) {
  while (static_cast<int32_t>(factors_.size()) <= s) {
    const Mode& m = mode(static_cast<int32_t>(factors_.size()));
    SplitExt gain{{1, 0}, 0};
    Ext phase = 2 * phase_size(m.t);
    for (const Ext y : {y_upper_, y_lower_}) {
      if (y > 0) {
        const CExt shifted{m.t.re - y, m.t.im};
        gain = gain * (airy_w_ext(shifted, 1, 0) / m.w);
        phase += phase_size(shifted);
      }
    }
    const CExt pole = CExt{1, 0} / (m.t - q_ * q_);
    const CExt mantissa = pole * gain.mantissa;
    factors_.push_back({mantissa, abs(mantissa), gain.exponent, phase});
  }
  return factors_[s];
}

ResidueSeriesExt::ResidueSeriesExt(const CExt& q)
    : q_(q), last_root_(cbrtl(three_pi_over_2 * (mode_limit + 0.75L) * three_pi_over_2 * (mode_limit + 0.75L))) {}

bool ResidueSeriesExt::ends_within_limit(Ext x) const {
  const Ext decay = x * sin_pi_3 * last_root_;
  return decay - (y_upper_ + y_lower_) * sqrtl(last_root_) > decay_margin;
}

Ext ResidueSeriesExt::modes_to_converge(Ext x) {
  constexpr Ext decay_to_converge = 48.0L;  // e^-48: below the extended rounding of any sum
  const Ext root = (decay_to_converge / x - mode(0).t.im) / sin_pi_3;  // |t| of the last mode summed
  return root * sqrtl(root) / three_pi_over_2;
}

Estimate ResidueSeriesExt::attenuation(Ext x) {
  CExt sum;
  Ext rounding = 0;
  Ext last = 0, previous = 0;
  int32_t quiet = 0;
  for (int32_t s = 0; s < mode_limit && quiet < quiet_terms_to_end; ++s) {
    const Mode& m = mode(s);
    const Factor& f = factor(s);
    const Term term = scaled_term(f.mantissa, f.mantissa_abs, static_cast<Ext>(f.exponent) + x * m.t.im, -x * m.t.re);
    if (term.out_of_range) return {{}, no_digit_known};
    sum = sum + term.value;
    previous = last;
    last = term.magnitude;
    rounding += rounding_of(x * m.t_abs + f.phase) * last;
    const bool falling = s > 0 && last <= previous;
    quiet = falling && last <= term_tolerance * abs(sum) ? quiet + 1 : 0;
  }
  const Ext size = abs(sum);
  // A series cut off at the mode limit is taken to leave out a term as large
  // as its last one for every mode it summed.
  const Ext truncation = quiet == quiet_terms_to_end ? 2 * last : mode_limit * last;
  const Ext error = size > 0 ? (rounding + truncation) / size : no_digit_known;
  const CExt w = sum * sqrtl(x) * sqrt_pi_e_minus_i_pi_4;
  return {w, error};
}

}  // namespace terra::exact
