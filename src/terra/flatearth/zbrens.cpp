#include "terra/flatearth/zbrens.hpp"

#include <cstdint>

namespace terra {
namespace {

using namespace console;

constexpr int32_t max_iterations = 100;
constexpr float relative_accuracy = 5e-7f;  // enters the tolerance as 2 * 5e-7 * |b|
constexpr float tolerance_factor = 0.05f;   // share of the caller's tolerance

const Format not_bracketed{lit(" ROOT NOT BRACKETED IN ZBRENS")};
const Format no_convergence{lit(" NO CONVERGENCE IN ZBRENS"), slash(), lit(" LAST BOUNDS ="), repeat(3, E(14, 6))};

// f at a copy of the point, so that f never sees the working variable itself.
Real evaluate(const RealFunctionRef& f, Real point) { return f(point); }

}  // namespace

Real zbrens(RealFunctionRef f, Real x1, Real x2, Real tol, DiagnosticSink& diagnostics) {
  // b is the current estimate, a the previous one, and the root lies between b and c.
  Real a = x1, b = x2, c, d, e;
  Real fa = evaluate(f, a), fb = evaluate(f, b), fc;
  if (static_cast<Ext>(fa) * fb > 0) {
    diagnostics.write(not_bracketed);
    return abs(fa) < abs(fb) ? a : b;
  }
  c = b;
  fc = fb;
  for (int32_t iteration = 1; iteration <= max_iterations; ++iteration) {
    if (fb * fc > 0) {
      c = a;
      fc = fa;
      d = b - a;
      e = d;
    }
    if (abs(fc) < abs(fb)) {
      a = b;
      b = c;
      c = a;
      fa = fb;
      fb = fc;
      fc = fa;
    }
    const Real tol1 = (abs(b) * relative_accuracy) * 2.0f + tol * tolerance_factor;
    const Real xm = 0.5f * (c - b);
    if (abs(xm) <= tol1 || fb == 0) return b;

    bool interpolated = false;
    if (abs(e) >= tol1 && abs(fa) > abs(fb)) {
      const Real s = fb / fa;
      Real p, q;
      if (a == c) {
        // Two distinct points: secant step.
        p = 2.0f * xm * s;
        q = 1.0f - s;
      } else {
        // Inverse quadratic interpolation through a, b and c.
        q = fa / fc;
        const Real r = fb / fc;
        p = s * (2.0f * xm * q * (q - r) - (b - a) * (r - 1.0f));
        q = (q - 1.0f) * (r - 1.0f) * (s - 1.0f);
      }
      if (p > 0) q = -q;
      p = abs(p);
      // The step must stay well inside the bracket and shrink fast enough.
      const Ext bound_inside = 3.0f * xm * q - fabsl(tol1 * q);
      const Ext bound_shrink = fabsl(e * q);
      if (2.0f * p < fminl(bound_inside, bound_shrink)) {
        e = d;
        d = p / q;
        interpolated = true;
      }
    }
    if (!interpolated) {
      d = xm;
      e = xm;
    }
    a = b;
    fa = fb;
    b = abs(d) > tol1 ? b + d : b + copysignl(tol1, xm);
    fb = evaluate(f, b);
  }
  diagnostics.write(no_convergence, {a, b, c});
  return b;
}

}  // namespace terra
