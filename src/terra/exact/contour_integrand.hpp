#pragma once

#include "terra/diffraction/airy_ext.hpp"

namespace terra::exact {

// The integrand of the attenuation integral without its distance factor,
//   F(t) = w1(t - y_upper) g(t, y_lower) / (w1'(t) - q w1(t)),
//   g(t, y) = (-i/2) [w2(t - y) (w1'(t) - q w1(t)) - w1(t - y) (w2'(t) - q w2(t))],
// the height gain of the lower antenna being the solution of g'' = (t - y) g
// in y with g(t, 0) = 1 and dg/dy(t, 0) = -q. Where both w1 and w2 are
// dominant (Re t > 0) their difference is the recessive Ai and g is formed
// from it, g = sqrt(pi) [Ai(t - y) (w1'(t) - q w1(t)) - w1(t - y) (Ai'(t) - q Ai(t))],
// so that neither form subtracts two values far larger than g; elsewhere g
// is lower_gain_ext, the form by both kinds.
struct IntegrandValue {
  SplitExt value;
  Ext phase = 0;  // the size of the phases of its Airy-type factors, for the rounding estimate
};

IntegrandValue contour_integrand(const CExt& t, const CExt& q, Ext y_upper, Ext y_lower);

}  // namespace terra::exact
