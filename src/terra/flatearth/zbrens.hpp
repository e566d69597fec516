#pragma once

#include <memory>
#include <type_traits>

#include "terra/console/diagnostic_sink.hpp"
#include "terra/numeric/real.hpp"

namespace terra {

// A non-owning reference to a real function of one real variable: anything
// callable as Real(const Real&). It refers to the callable, so it must not
// outlive it; as a parameter it lives for the call it is passed to.
class RealFunctionRef {
 public:
  template <class F>
    requires(!std::is_same_v<std::remove_cvref_t<F>, RealFunctionRef> &&
             std::is_invocable_r_v<Real, F&, const Real&>)
  RealFunctionRef(F&& function)
      : object_(const_cast<void*>(static_cast<const void*>(std::addressof(function)))),
        call_([](void* object, const Real& x) -> Real {
          return (*static_cast<std::remove_reference_t<F>*>(object))(x);
        }) {}

  Real operator()(const Real& x) const { return call_(object_, x); }

 private:
  void* object_;
  Real (*call_)(void*, const Real&);
};

// Root of f inside the bracket [x1, x2] (either order) by Brent's method:
// bisection, secant steps and inverse quadratic interpolation. The
// convergence tolerance is 2 * 5e-7 * |b| + 0.05 * tol, a relative term and a
// share of the caller's absolute tolerance tol. f is evaluated at x1, at x2
// and once per iteration (at most 100), each time on a copy of the point; the
// last evaluation need not be at the returned point.
//
// Ends of equal sign are reported to diagnostics and the end with the
// smaller |f| is returned (x2 on a tie); after 100 iterations without
// convergence the last bounds are reported and the last estimate returned.
Real zbrens(RealFunctionRef f, Real x1, Real x2, Real tol, console::DiagnosticSink& diagnostics);

}  // namespace terra
