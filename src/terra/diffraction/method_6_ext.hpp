#pragma once

#include <array>

#include "terra/case/records.hpp"
#include "terra/diffraction/gauss_legendre_48.hpp"
#include "terra/diffraction/contour_ray.hpp"

namespace terra {

struct Method6State;

// The contour integral in extended precision, kept across the distances of a
// pass like the single-precision nodes: each ray starts where the
// single-precision ray does, with panels of the single-precision ray's
// length, added when a distance needs them and dropped when the
// single-precision state is rebuilt.
struct Method6ExtState {
  std::array<ContourRay<gl48_points>, 2> rays;
};

// The rays of the single-precision state, without panels yet.
Method6ExtState method_6_ext_rays(const Method6State& single);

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
// Airy-type value, height gain and sum in extended precision, by the panels,
// integrand and terms of exact mode. Each ray is integrated to where its
// integrand has decayed: its first panel is the single-precision ray, and
// further panels of the same length follow until one adds less than 1e-10 of
// the moduli of the ray's terms (at most 16). The rule, the panels and the
// error estimate are those of the single-precision sum, so that the value is
// that sum's without its rounding, and its estimate the single-precision
// detection's with the extended rounding; above 1 % of |W| the sum has no
// value, and so has a term or a W beyond the range it must be held in.
ExtendedContourSum contour_integral_ext(const NormParams& norm, Method6ExtState& ext);

}  // namespace terra
