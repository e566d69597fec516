#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra::exact {

// The root t_s (s counted from 0) of the mode equation w'(t) - q w(t) = 0,
// w the kind-1 Airy-type function, to extended precision.
//
// Device: the root is started where it is known, a zero of w' at q = 0
// (t = a'_s e^(-i pi/3)) or a zero of w at q = infinity (t = a_s e^(-i pi/3)),
// whichever end lies nearer in the measures |1 - q^2/t'| and |1 - t/q^2|;
// the start is polished by Newton's method at its own end, followed to q by
// the classical Runge-Kutta method along dt/dq = 1/(t - q^2) (or, from
// infinity, dt/dp = 1/(1 - t p^2) in p = 1/q) with enough steps to stay on
// the root's own branch, and polished at q by Newton's method until the
// correction is below the extended rounding.
CExt mode_root_ext(int32_t s, const CExt& q);

}  // namespace terra::exact
