#pragma once

#include "terra/numeric/complex.hpp"

namespace terra {

struct NewtonRoot {
  CExt t;
  bool converged = false;  // whether a correction fell within the tolerance
};

// A root of alpha w'(t) - beta w(t) = 0 (w the kind-1 Airy-type function) to
// extended accuracy, from a start close to it: Newton's method with w and w'
// from airy_w_ext. With r = w'/w and w'' = t w the correction is
// (alpha r - beta) / (alpha t - beta r); (alpha, beta) = (1, q) is the mode
// equation w' - q w = 0, (1, 0) its end q = 0 and (0, -1) its end q = infinity.
// It stops after the first correction of at most relative_tolerance |t|, or
// after 40 corrections, and returns the last root either way. The tolerance
// is the caller's: a root of the extended recomputation of method 5
// and one of exact mode end at different corrections, and each keeps its own
// so that its digits stay what they are.
NewtonRoot newton_mode_root(const CExt& start, const CExt& alpha, const CExt& beta, Ext relative_tolerance);

}  // namespace terra
