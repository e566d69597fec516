#pragma once

#include <cmath>
#include <cstdint>
#include <optional>
#include <vector>

#include "terra/diffraction/airy_ext.hpp"

namespace terra {

// A mode of the series: its root t, w(t) and |t|.
struct SeriesMode {
  CExt t;
  SplitExt w;
  Ext t_abs = 0;
};

// When a sum ends: after three consecutive quiet terms, each at most
// term_tolerance |sum| (and, where quiet_terms_fall, no larger than the term
// before it), or at mode_limit modes.
struct SeriesEnd {
  int32_t mode_limit;
  Ext term_tolerance;
  bool quiet_terms_fall;
};

// Why a sum ended without a value: a mode without a root, or a term beyond
// the range a sum can hold.
enum class SeriesStop { summed, no_root, out_of_range };

template <class Rules>
struct SeriesSum {
  SeriesStop stop = SeriesStop::summed;
  CExt w;                        // W, when summed
  Ext sum_abs = 0;               // |sum| of the terms
  Ext last = 0;                  // modulus of the last term
  int32_t modes = 0;             // modes summed
  bool ended = false;            // by its quiet terms, within the mode limit
  typename Rules::Error error;   // the rule's account of the terms' errors
};

// The residue (mode) series of the smooth-sphere attenuation function,
//   W = sqrt(pi X) e^(-i pi/4) sum_s e^(-i X t_s) / (t_s - q^2) f_s(y_upper) f_s(y_lower),
//   f_s(y) = w(t_s - y) / w(t_s),
// over the roots t_s of w'(t) - q w(t) = 0 (w the kind-1 Airy-type function),
// in extended precision: method 5's recomputation where single precision
// cannot carry the cancellation, and exact mode. The roots are kept for the
// case and the mode factors for the heights, both made as far as a distance
// needs them, so a distance costs one complex exponential per mode summed.
//
// What its two users ask of it differently is the Rules type:
//   end: the SeriesEnd of its sums;
//   Factor factor(mode, gain, q, y_upper, y_lower): the mode's factor
//     f_s(y_upper) f_s(y_lower) / (t_s - q^2) from the split gain product,
//     with what its error estimate needs;
//   term(factor, mode, x): the term at X (value, magnitude, out_of_range);
//   Error: an accumulator, add(term, mode, factor, x), of the terms' errors.
// The rule forms the factor and the term in its own order of operations,
// the one its user's printed digits rest on.
template <class Rules>
class ModeSeriesExt {
 public:
  explicit ModeSeriesExt(const CExt& q) : q_(q) {}

  // The heights' factors are kept while the heights stay the same.
  void set_heights(Ext y_upper, Ext y_lower) {
    if (y_upper == y_upper_ && y_lower == y_lower_) return;
    y_upper_ = y_upper;
    y_lower_ = y_lower;
    factors_.clear();
  }

  int32_t modes_held() const { return static_cast<int32_t>(modes_.size()); }
  const SeriesMode& held_mode(int32_t s) const { return modes_[static_cast<std::size_t>(s)]; }
  int32_t factors_held() const { return static_cast<int32_t>(factors_.size()); }

  // Mode s (counted from 0) and those before it, their roots from
  // root_of(s) (a std::optional<CExt>); null where a root cannot be found.
  template <class RootOf>
  const SeriesMode* mode(int32_t s, const RootOf& root_of) {
    while (modes_held() <= s) {
      const std::optional<CExt> t = root_of(modes_held());
      if (!t) return nullptr;
      modes_.push_back({*t, airy_w_ext(*t, 1, 0), abs(*t)});
    }
    return &modes_[static_cast<std::size_t>(s)];
  }

  // The series at the normalised distance X.
  template <class RootOf>
  SeriesSum<Rules> sum(Ext x, const RootOf& root_of) {
    constexpr int32_t quiet_terms_to_end = 3;
    constexpr CExt sqrt_pi_e_minus_i_pi_4{1.25331413731550025121L, -1.25331413731550025121L};
    SeriesSum<Rules> result;
    CExt sum;
    Ext previous = 0;
    int32_t quiet = 0;
    constexpr SeriesEnd end = Rules::end;
    for (int32_t s = 0; s < end.mode_limit && quiet < quiet_terms_to_end; ++s) {
      const SeriesMode* m = mode(s, root_of);
      if (!m) {
        result.stop = SeriesStop::no_root;
        return result;
      }
      const typename Rules::Factor& f = factor(s);
      const auto term = Rules::term(f, *m, x);
      if (term.out_of_range) {
        result.stop = SeriesStop::out_of_range;
        return result;
      }
      sum = sum + term.value;
      previous = result.last;
      result.last = term.magnitude;
      result.modes = s + 1;
      result.error.add(term, *m, f, x);
      const bool falling = !end.quiet_terms_fall || result.last <= previous;
      if (s > 0) quiet = falling && result.last <= end.term_tolerance * abs(sum) ? quiet + 1 : 0;
    }
    result.ended = quiet == quiet_terms_to_end;
    result.sum_abs = abs(sum);
    result.w = sum * sqrtl(x) * sqrt_pi_e_minus_i_pi_4;
    return result;
  }

 private:
  // The factor of mode s, whose mode is held, and those before it.
  const typename Rules::Factor& factor(int32_t s) {
    while (factors_held() <= s) {
      const SeriesMode& m = modes_[static_cast<std::size_t>(factors_held())];
      SplitExt gain{{1, 0}, 0};
      for (const Ext y : {y_upper_, y_lower_}) {
        if (y > 0) gain = gain * (airy_w_ext(CExt{m.t.re - y, m.t.im}, 1, 0) / m.w);
      }
      factors_.push_back(Rules::factor(m, gain, q_, y_upper_, y_lower_));
    }
    return factors_[static_cast<std::size_t>(s)];
  }

  CExt q_;
  Ext y_upper_ = 0, y_lower_ = 0;
  std::vector<SeriesMode> modes_;
  std::vector<typename Rules::Factor> factors_;
};

}  // namespace terra
