#pragma once

#include <array>
#include <cstdint>

#include "terra/case/records.hpp"
#include "terra/console/diagnostic_sink.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/diffraction/gauss_legendre_48.hpp"
#include "terra/flatearth/refl_geometry.hpp"

namespace terra {

// The two rays of the contour and the integrand at their nodes, rebuilt once
// per dialog pass (at the first method-6 distance of the pass). Index 0 is
// ray 1 (at -45 degrees from Re t1), index 1 ray 2 (at -135 degrees).
struct Method6State {
  using PerNode = std::array<std::array<Complex, gl48_points>, 2>;

  Real ray_origin;                 // Re t1, where both rays start
  Real ray_start;                  // ray parameter at the start: 0
  std::array<Real, 2> ray_dir{};   // kappa: t = (ray_origin + kappa u) + i u
  std::array<Real, 2> ray_len{};   // parameter length L (negative)
  std::array<Real, 2> ray_half{};  // (L - ray_start) / 2
  PerNode ray_t{};                 // the nodes t
  PerNode ray_f{};                 // mantissa of F(t) = h(t) g(t, y_lower)
  std::array<std::array<int32_t, gl48_points>, 2> ray_n{};  // its exponent of e
};

// Method 6: W = -(1 + i) sqrt(X / 8 pi) times the integral of F(t) e^(-iXt)
// along two rays from Re t1 into the lower half plane, each by the 48-point
// Gauss-Legendre rule, where F(t) = w1(t - y_upper) / (w1'(t) - q w1(t)) times
// the height-gain factor of the lower antenna. flag_m6 = 1 rebuilds the nodes
// and F for the present heights, with ray lengths from this call's x_dist,
// and sets it to 2. When the integrand underflows to zero at a node the
// distance goes to method 1, which writes atten_w, and norm.method_code
// becomes 1.
void calc_method_6(Complex& atten_w, int32_t& flag_m6, NormParams& norm, const PathParams& path,
                   Method6State& state, AiryW& airy, ReflGeom& geom, console::DiagnosticSink& diagnostics);

}  // namespace terra
