#pragma once

#include "terra/diffraction/airy_ext.hpp"
#include "terra/numeric/complex.hpp"

namespace terra {

// A root of w'(t) - q w(t) = 0 (w the kind-1 Airy-type function) to extended
// accuracy: Newton's method on f = w' - q w, f' = t w - q w' (w'' = t w), with
// w and w' from airy_w_ext, from a start close to the root (a single-precision
// root, or the approximation of mode_roots). It stops once a correction is
// below 1e-15 of the root, which by the quadratic convergence leaves the root
// within the extended rounding, and then evaluates w at the root itself for
// the height-gain ratios. Returns false when 30 corrections do not get there.
bool refine_mode_root_ext(const CExt& start, const CExt& q, CExt& t, SplitExt& w_at_root);

}  // namespace terra
