#pragma once

#include <array>
#include <vector>

#include "terra/diffraction/airy_ext.hpp"
#include "terra/diffraction/gauss_legendre_48.hpp"
#include "terra/records/records.hpp"

namespace terra {

struct Method6State;

// One stretch of a ray, [n L, (n + 1) L] in the ray parameter for the ray's
// length L, with the 48-point rule: its nodes and the integrand there.
struct ContourPanel {
  CExt step;                                       // dt per unit of the rule's variable, oriented
  std::array<CExt, gl48_points> t{};               // the nodes
  std::array<SplitExt, gl48_points> f{};           // F(t) = h(t) g(t, y_lower), g in its exact form
  std::array<Ext, gl48_points> error_weight{};     // contour_node_error_weight of the node
};

// The contour integral in extended precision, kept across the distances of a
// pass like the single-precision nodes: panels are added to a ray when a
// distance needs them, and dropped when the single-precision state is rebuilt.
struct Method6ExtState {
  std::array<std::vector<ContourPanel>, 2> rays;
};

// Why an extended contour sum gives no value.
enum class ContourFailure { none, cancellation, not_decayed, out_of_range };

struct ExtendedContourSum {
  CExt w;                                 // W, when failure is none
  ContourFailure failure = ContourFailure::none;
  Ext error_ratio = 0;                    // estimated error of the sum over |sum|
};

// W at norm.x_dist by the same contour integral as calc_method_6, along the
// same two rays (origin and directions of the single-precision state), with
// the 48-point rule's nodes and weights to extended accuracy and every
// Airy-type value, height gain and sum in extended precision. The lower
// antenna's factor takes its exact form (both kinds at t - y) on every node,
// of which the series and asymptotic forms are approximations. Each ray is
// integrated to where its integrand has decayed: its first panel is the
// single-precision ray, and further panels of the same length follow until
// one adds less than 1e-10 of the moduli of the ray's terms (at most 16).
// The error estimate is that of the single-precision detection with the
// extended rounding; above 1 % of |W| the sum has no value, and so has a
// term or a W beyond the range it must be held in.
//
// Exact mode integrates the same F (exact::contour_integrand, with the same
// lower_gain_ext where Re t <= 0) by Kronrod panels that widen along its
// rays and a real-axis stretch; this sum keeps what makes it the
// single-precision sum without its rounding: the 48-point rule on the
// single-precision rays and their continuation, the nodes, the terms and the
// first factor of F formed as that sum forms them, and its error estimate.
ExtendedContourSum contour_integral_ext(const NormParams& norm, const Method6State& single, Method6ExtState& ext);

}  // namespace terra
