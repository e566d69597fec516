#pragma once

#include <cstdint>

#include "terra/diffraction/airy.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/real.hpp"

namespace terra {

// The height-gain factor of the lower antenna in the contour integral of
// method 6, with y = y_lower > 0:
//   g(t, y) = [w2(t - y) (w1'(t) - q w1(t)) - w1(t - y) (w2'(t) - q w2(t))] (-i/2),
// normalised by the Wronskian w1 w2' - w1' w2 = -2i so that g(t, 0) = 1. It
// is evaluated in one of three forms:
//   asymptotic  ray 1, |t - y| > 4 and t - y more than 60 degrees from the
//               negative real axis: (sqrt(t) cosh D - q sinh D) / (t (t - y))^(1/4)
//               with D = (2/3) (t^(3/2) - (t - y)^(3/2));
//   series      ray 1 with y < 0.33, or ray 2 with y < 0.6 / sqrt|t|: the
//               Taylor series of g in y to fourth order;
//   exact       otherwise: the Airy-type functions of both kinds at t - y.
enum class LowerGainForm { asymptotic, series, exact };

// w1 and w1' at a node; the exact form reuses them.
struct NodeW1 {
  Split w, dw;
};

// The form that a node t of ray 1 or 2 takes for the height y > 0.
LowerGainForm lower_gain_form(int32_t ray, const Complex& t, Real y);

// Multiplies the split value f by g(t, y) in the given form.
void apply_lower_gain(LowerGainForm form, const Complex& t, Real y, const Complex& q, const NodeW1& w1,
                      AiryW& airy, Split& f);

}  // namespace terra
