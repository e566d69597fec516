#pragma once

#include <cstdint>
#include <vector>

#include "terra/diffraction/airy_ext.hpp"
#include "terra/exact/estimate.hpp"

namespace terra::exact {

// The residue (mode) series of the smooth-sphere attenuation function,
//   W = sqrt(pi X) e^(-i pi/4) sum_s e^(-i X t_s) / (t_s - q^2) f_s(y_upper) f_s(y_lower),
//   f_s(y) = w(t_s - y) / w(t_s),
// over the roots t_s of w'(t) - q w(t) = 0 (w the kind-1 Airy-type function),
// in extended precision. The roots are kept for the case and the mode
// factors for the heights, both made as far as a distance needs them, so a
// distance costs one complex exponential per mode summed.
class ResidueSeriesExt {
 public:
  static constexpr int32_t mode_limit = 2000;

  explicit ResidueSeriesExt(const CExt& q);
  void set_heights(Ext y_upper, Ext y_lower);

  // W at the normalised distance X, summed until the terms have fallen below
  // the extended rounding of the sum, or to mode_limit modes.
  Estimate attenuation(Ext x);

  // Whether the series can end within mode_limit modes at X: the decay
  // e^(X Im t) of the last mode must beat the growth of its height gains,
  // about e^((y_upper + y_lower) |t|^(1/2)), by the extended range.
  bool ends_within_limit(Ext x) const;

  // About how many modes the series sums at X before its terms fall by
  // e^-48, from the decay e^(X Im t) alone (the height gains only add).
  Ext modes_to_converge(Ext x);

 private:
  struct Mode {
    CExt t;
    SplitExt w;  // w(t)
    Ext t_abs = 0;
  };
  struct Factor {
    CExt mantissa;  // f_s(y_upper) f_s(y_lower) / (t_s - q^2) = mantissa e^exponent
    Ext mantissa_abs = 0;
    int64_t exponent = 0;
    Ext phase = 0;  // size of the phases of its Airy-type values, for the rounding estimate
  };

  const Mode& mode(int32_t s);
  const Factor& factor(int32_t s);

  CExt q_;
  Ext last_root_;  // about |t| of mode mode_limit
  Ext y_upper_ = 0, y_lower_ = 0;
  std::vector<Mode> modes_;
  std::vector<Factor> factors_;
};

}  // namespace terra::exact
