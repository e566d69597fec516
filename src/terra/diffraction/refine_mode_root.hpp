#pragma once

#include <cstdint>

#include "terra/console/diagnostic_sink.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/numeric/complex.hpp"

namespace terra {

// Root number s (counted from 0) of w'(t) - q w(t) = 0, w the kind-1
// Airy-type function: the continued start of mode_roots polished by Newton's
// method on f = w' - q w, whose derivative is t w - q w' since w'' = t w, to a
// relative correction below 5e-6, with at most 20 corrections. w and w' come
// back split, as evaluated last, at the root before its final correction. After 20 corrections without meeting the
// tolerance the routine writes one diagnostic line and returns its last root.
// Returns whether the root converged (no line was written).
bool refine_mode_root(int32_t s, const Complex& q, Complex& t, Split& w, Split& w_prime, AiryW& airy,
                      console::DiagnosticSink& diagnostics);

// The diagnostic of a root that did not converge: the index s, the root after
// the last correction and that correction.
void write_root_not_converged(console::DiagnosticSink& diagnostics, int32_t s, const Complex& t, const Complex& delta);

}  // namespace terra
