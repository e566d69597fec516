#pragma once

#include <array>
#include <cstdint>
#include <map>
#include <vector>

#include "terra/exact/estimate.hpp"

namespace terra::exact {

// The contour integral of the smooth-sphere attenuation function,
//   W = -(1 + i) sqrt(X / 8 pi) integral over Gamma of F(t) e^(-i X t) dt,
// F as contour_integrand gives it, in extended precision. Gamma runs above
// every root of the mode equation: in from infinity along the ray at -45
// degrees to a point c_R of the real axis, along the real axis to c_L, and
// out along the ray at -135 degrees. Along the rays e^(-i X t) decays; on
// the real axis every factor of F stays of modest size, so the path passes
// the saddle points of the direct and the reflected ray (for high antennas
// on the negative real axis, at about -((y_upper + y_lower)/2X)^2) without
// meeting the exponentially large values that a straight ray crosses there.
// c_R = max(Re t_1, y_upper) lies beyond the turning points of both height
// gains; c_L lies beyond the reflected ray's saddle point for this X, and is
// taken from a ladder of powers of two so that distances share it.
//
// Every piece is cut into panels of the 31-point Kronrod rule, short enough
// for the local wave number of the integrand (on the real axis, stretches of
// equal panels between the points of the ladder); F at their nodes is kept
// for the case and heights and extended as distances need it, so a distance
// costs one complex exponential per node along the rays and one per panel
// on the real axis. The error estimate is the
// Kronrod-Gauss difference of each panel (in the customary form
// (200 |K - G|)^(3/2)), the rounding of every node value, and what the last
// panel of a ray leaves out. A real axis that would need more than its limit
// of panels (steep short paths at the higher frequencies, antennas of
// hundreds of km) gives no value, with the estimate no_digit_known.
class ContourIntegralExt {
 public:
  // m = (k a/2)^(1/3) of the case bounds how far left c_L may go: to the
  // reach of the steepest path of the stated range. A steeper path keeps
  // that c_L, and its error estimate says what that costs.
  ContourIntegralExt(const CExt& q, const CExt& first_root, Ext m);
  void set_heights(Ext y_upper, Ext y_lower);
  Estimate attenuation(Ext x);

 private:
  struct Node {
    CExt t;
    CExt f_dt;  // F(t) dt (Kronrod weight) mantissa, the value being f_dt e^log_scale
    Ext log_scale = 0;  // 0 on the real axis, where F is of modest size and f_dt holds it whole
    Ext f_dt_abs = 0, t_abs = 0;
    Ext gauss_ratio = 0;  // Gauss weight / Kronrod weight
    Ext phase = 0;
  };
  using Panel = std::array<Node, 31>;
  struct Ray {
    CExt origin, direction;  // t = origin + s direction, s >= 0
    bool inward = false;     // traversed from infinity to the origin
    Ext first_width = 0;
    std::vector<Ext> starts;  // s at the near end of each panel, and the far end of the last
    std::vector<Panel> panels;
  };
  // Panels of one width along the real axis from right to left: a distance
  // then needs one phasor per panel and 31 for the stretch, not one per node.
  struct Stretch {
    Ext right = 0, left = 0, half = 0;  // half the width of a panel
    std::vector<Panel> panels;
    // Of each panel, the distance-independent parts of its sums: sum |F dt|,
    // and its rounding estimate as rounding + X rounding_per_x.
    std::vector<Ext> size, rounding, rounding_per_x;
    bool held_whole = true;  // no F beyond e^4000 on it (else no digit of a sum over it is known)
  };
  struct Sums {
    CExt value;
    Ext error = 0, size = 0;
    void add(const Sums& s) {
      value = value + s.value;
      error += s.error;
      size += s.size;
    }
  };

  struct StretchPlan {
    Ext left = 0;    // the stretch's left end
    Ext panels = 0;  // how many panels it needs
  };

  Panel panel(const CExt& from, const CExt& to) const;
  void extend(Ray& ray);
  Ext wave_number(Ext t) const;
  StretchPlan plan_stretch(Ext right) const;
  bool extend_segment(Ext left);
  Ray& left_ray(Ext x);
  Sums sum_panel(const Panel& p, Ext x) const;
  Sums sum_stretch(const Stretch& s, Ext x) const;
  Sums sum_ray(Ray& ray, Ext x);

  CExt q_, first_root_;
  int32_t deepest_level_ = 0;
  Ext y_upper_ = -1, y_lower_ = -1;
  Ext right_end_ = 0, segment_end_ = 0;
  Ext x_limit_ = 0;  // the largest X the real axis's panels resolve
  Ray right_ray_;
  std::vector<Stretch> segment_;  // from right_end_ leftwards to segment_end_, each ending at a ladder point
  int32_t segment_panels_ = 0;    // panels of segment_
  std::map<int32_t, Ray> left_rays_;  // by their start -2^level (level -1: no segment)
};

}  // namespace terra::exact
