#pragma once

#include <array>
#include <cstddef>
#include <vector>

#include "terra/diffraction/contour_integrand.hpp"

namespace terra {

// The pieces that every extended-precision sum of the attenuation integral
//   W = -(1 + i) sqrt(X / 8 pi) integral over Gamma of F(t) e^(-i X t) dt
// is made of: panels of a quadrature rule with F(t) dt at their nodes, kept
// for the case and heights so that a distance costs one exponential a node,
// and the rays at -45 and -135 degrees that carry them. Exact mode cuts its
// rays into Kronrod panels that widen away from their origin, each checked by
// its embedded Gauss rule; method 6's recomputation takes the 48-point rule on
// panels of the single-precision ray's length, so that its value is the
// single-precision quadrature's without the rounding.

// A rule on [-1, 1]: nodes x and weights.
template <std::size_t N>
struct QuadratureRule {
  std::array<Ext, N> x, weight;
};

struct ContourNode {
  CExt t;
  CExt f_dt;  // F(t) dt (the rule's weight included) mantissa, the value being f_dt e^log_scale
  Ext log_scale = 0;  // 0 on the real axis, where F is of modest size and f_dt holds it whole
  Ext f_dt_abs = 0, t_abs = 0;
  Ext phase = 0;  // contour_integrand's size of phases, for the rounding estimate
};

template <std::size_t N>
using ContourPanel = std::array<ContourNode, N>;

// F is held unsplit on the real axis below e^4000.
inline constexpr Ext axis_exponent_limit = 4000.0L;

// The panel from `from` to `to` (a straight segment) of the rule, for the
// case's q and the heights.
template <std::size_t N>
ContourPanel<N> contour_panel(const QuadratureRule<N>& rule, const CExt& from, const CExt& to, const CExt& q,
                              Ext y_upper, Ext y_lower) {
  const CExt mid = (from + to) * 0.5L;
  const CExt half = (to - from) * 0.5L;
  ContourPanel<N> p;
  for (std::size_t k = 0; k < N; ++k) {
    ContourNode& node = p[k];
    node.t = mid + half * rule.x[k];
    const IntegrandValue f = contour_integrand(node.t, q, y_upper, y_lower);
    node.f_dt = f.value.mantissa * half * rule.weight[k];
    node.log_scale = static_cast<Ext>(f.value.exponent);
    if (node.t.im == 0 && fabsl(node.log_scale) < axis_exponent_limit) {
      node.f_dt = node.f_dt * expl(node.log_scale);
      node.log_scale = 0;
    }
    node.f_dt_abs = abs(node.f_dt);
    node.t_abs = abs(node.t);
    node.phase = f.phase;
  }
  return p;
}

inline constexpr CExt ray_in{1, -1};    // direction of the ray at -45 degrees
inline constexpr CExt ray_out{-1, -1};  // and at -135 degrees

// A ray t = origin + s direction, s >= 0, cut into panels that are added as
// distances need them.
template <std::size_t N>
struct ContourRay {
  CExt origin, direction;
  bool inward = false;    // traversed from infinity to the origin
  Ext first_width = 0;    // in s, of the first panel
  std::vector<Ext> starts{0};  // s at the near end of each panel, and the far end of the last
  std::vector<ContourPanel<N>> panels;

  // The next panel, from the far end of the last to s1.
  void extend(const QuadratureRule<N>& rule, Ext s1, const CExt& q, Ext y_upper, Ext y_lower) {
    const CExt near = origin + direction * starts.back();
    const CExt far = origin + direction * s1;
    panels.push_back(inward ? contour_panel(rule, far, near, q, y_upper, y_lower)
                            : contour_panel(rule, near, far, q, y_upper, y_lower));
    starts.push_back(s1);
  }
};

// W from the contour's sum at X.
inline CExt attenuation_of_contour_sum(const CExt& sum, Ext x) {
  constexpr CExt minus_one_minus_i_over_sqrt_8pi{-0.199471140200716338970L, -0.199471140200716338970L};
  return sum * minus_one_minus_i_over_sqrt_8pi * sqrtl(x);
}

}  // namespace terra
