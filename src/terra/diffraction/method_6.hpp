#pragma once

#include <array>
#include <cstdint>

#include "terra/console/diagnostic_sink.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/diffraction/gauss_legendre_48.hpp"
#include "terra/diffraction/method_6_ext.hpp"
#include "terra/flatearth/refl_geometry.hpp"
#include "terra/records/records.hpp"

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
  using PerNodeReal = std::array<std::array<float, gl48_points>, 2>;
  PerNodeReal ray_error_weight{};  // contour_node_error_weight of the node
  PerNodeReal ray_reach{};         // |t| + |H|, the distance part's factor of X
  std::array<float, 2> ray_error_weight_max{};  // the largest of each ray
  std::array<float, 2> ray_reach_max{};

  Method6ExtState ext;  // the same integral in extended precision
  // The last distance: recomputed in extended precision because single
  // precision could not carry its cancellation; and, if so, whether even the
  // extended sum had no value (W is then 0, so that the row shows no
  // decibels, and a line has said why).
  bool extended_path = false;
  bool no_value = false;
};

// Method 6: W = -(1 + i) sqrt(X / 8 pi) times the integral of F(t) e^(-iXt)
// along two rays from Re t1 into the lower half plane, each by the 48-point
// Gauss-Legendre rule, where F(t) = w1(t - y_upper) / (w1'(t) - q w1(t)) times
// the height-gain factor of the lower antenna. flag_m6 = 1 rebuilds the nodes
// and F for the present heights, with ray lengths from this call's x_dist,
// and sets it to 2. When the integrand underflows to zero at a node the
// distance goes to method 1, which writes atten_w, and norm.method_code
// becomes 1.
//
// The sum carries its own error estimate: the root-sum-square of the moduli of
// its terms, each times the relative error that single-precision nodes, Airy
// values and the rule leave in it (contour_node_error_weight and the distance
// part), over |W|. Above 1 % the contour sums cancel beyond what single
// precision carries, and the distance is computed again by
// contour_integral_ext, on the same rays carried on to where the integrand
// has decayed (the method's ray lengths cut it off early for the highest
// antennas); that W is the result. Where even the extended sum cannot carry
// the cancellation, a line says so and W = 0.
void calc_method_6(Complex& atten_w, int32_t& flag_m6, NormParams& norm, const PathParams& path,
                   Method6State& state, AiryW& airy, ReflGeom& geom, console::DiagnosticSink& diagnostics);

}  // namespace terra
