#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// Approximate root number s (counted from 0) of w'(t) - q w(t) = 0, w the
// kind-1 Airy-type function, without evaluating w. The root is followed from
// its position at q = 0 (a zero of w', form 0 and 1: dt/dq = 1/(t - q^2)) or
// at q = infinity (a zero of w, form 2: dt/dp = 1/(1 - t p^2), p = 1/q) by
// classical fourth-order Runge-Kutta with a step count fixed in advance by how
// far the root has to move. The start points are the zeros -a'_k of Ai' and
// -a_k of Ai rotated by e^(-i pi/3): tabulated for the first eleven modes,
// from the asymptotic expansions of the zeros beyond. q must be nonzero.
// Returns the steps computed: N, or fewer where a step has left the root and
// the abscissa exactly as they were, so that the steps left would too.
int32_t mode_roots(int32_t s, const Complex& q, Complex& t);

}  // namespace terra
