#pragma once

#include <optional>

#include "terra/codes.hpp"
#include "terra/exact/contour_integral_ext.hpp"
#include "terra/exact/residue_series_ext.hpp"
#include "terra/exact/sphere_case.hpp"

namespace terra::exact {

struct ExactValue {
  CExt w;
  Method representation = Method::residue_series;  // or Method::contour_integral
  Ext relative_error = 0;  // estimate of |error of w| / |w|
  bool within_domain = true;
};

// The attenuation factor W of the smooth sphere, with no method
// approximation: the residue series or the contour integral, whichever
// reaches the smaller error estimate. The series is tried first beyond the
// line of sight (X at least sqrt(y_upper) + sqrt(y_lower)), where its terms
// fall from the first, unless it needs hundreds of modes there (short
// distances); the integral first otherwise, and wherever the series cannot
// end within its mode limit. The other is computed only when the
// first misses the target error. Both keep their distance-independent work
// for the case and heights.
class ExactAttenuation {
 public:
  static constexpr Ext target_error = 1e-13L;

  explicit ExactAttenuation(const SphereCase& c);
  void set_heights(Ext h_lower_m, Ext h_upper_m);
  ExactValue at(Ext d_km);

  // Each representation on its own, for comparing them.
  Estimate series(Ext d_km);
  Estimate integral(Ext d_km);

 private:
  SphereCase case_;
  Ext h_lower_m_ = 0, h_upper_m_ = 0;
  Ext y_upper_ = 0, y_lower_ = 0;
  ResidueSeriesExt series_;
  ContourIntegralExt integral_;
};

}  // namespace terra::exact
