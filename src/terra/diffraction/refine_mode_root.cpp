#include "terra/diffraction/refine_mode_root.hpp"

#include "terra/diffraction/mode_roots.hpp"
#include "terra/numeric/split.hpp"

namespace terra {
namespace {

// A root has converged when its last correction, relative to it, is below
// this in |Re| + |Im| (the size measure of every convergence test here).
constexpr float relative_tolerance = 5e-6f;
constexpr int32_t max_corrections = 20;

const console::Format root_not_converged{console::lit("  FAILED TO CONVERGE ON T("), console::I(2),
                                         console::lit("), T = "), console::E(14, 6), console::E(14, 6),
                                         console::lit(" LAST CORRECTION ="), console::E(14, 6),
                                         console::E(14, 6)};

}  // namespace

void write_root_not_converged(console::DiagnosticSink& diagnostics, int32_t s, const Complex& t, const Complex& delta) {
  diagnostics.write(root_not_converged, {s, t.re, t.im, delta.re, delta.im});
}

bool refine_mode_root(int32_t s, const Complex& q, Complex& t, Split& w, Split& w_prime, AiryW& airy,
                      console::DiagnosticSink& diagnostics) {
  mode_roots(s, q, t);
  for (int32_t corrections = 1;; ++corrections) {
    w = airy.airy_w(t, AiryKind::w1, 0);
    w_prime = airy.airy_w(t, AiryKind::w1, 1);
    // Logarithmic derivative w'/w: the exponents meet as one integer difference.
    const Complex r = (CExt(w_prime.mantissa) / CExt(w.mantissa)) *
                      exp_int(static_cast<int64_t>(w_prime.exponent) - w.exponent);
    // Newton step for f = w' - q w, f' = t w - q w', both divided by w.
    const Complex delta = (CExt(r) - CExt(q)) / (CExt(t) - CExt(q) * CExt(r));
    t = CExt(t) - CExt(delta);
    if (abs_sum(CExt(delta) / CExt(t)) < relative_tolerance) return true;
    if (corrections == max_corrections) {
      write_root_not_converged(diagnostics, s, t, delta);
      return false;
    }
  }
}

}  // namespace terra
