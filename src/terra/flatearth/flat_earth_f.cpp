#include "terra/flatearth/method_2_3.hpp"
#include "terra/flatearth/method_2_ext.hpp"
#include "terra/flatearth/werf.hpp"

namespace terra {
namespace {

constexpr Complex i_sqrt_pi{0.0f, 1.772454f};  // i sqrt(pi), held to 7 digits

// F ~ -(t + 3 t^2 + 15 t^3 + 105 t^4) with t = 1/(2 p) = 1/(2 u^2), by Horner's rule.
Complex asymptotic_f(const Complex& u) {
  const Complex t = CExt{0.5, 0} / (CExt(u) * CExt(u));
  Complex x = CExt(t) * 105.0 + CExt{15.0, 0};
  x = CExt(x) * CExt(t) + CExt{3.0, 0};
  x = CExt(x) * CExt(t) + CExt{1.0, 0};
  x = CExt(x) * CExt(t);
  return -CExt(x);
}

}  // namespace

Complex flat_earth_f(const Complex& u, console::DiagnosticSink& diagnostics) {
  if (abs(CExt(u)) > flat_earth_asymptotic_switch) return asymptotic_f(u);
  const CExt wu = CExt(werf(u, diagnostics)) * CExt(u);
  return wu * CExt(i_sqrt_pi) + CExt{1.0, 0};
}

}  // namespace terra
