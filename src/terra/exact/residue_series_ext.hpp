#pragma once

#include <cstdint>
#include <optional>

#include "terra/diffraction/mode_series_ext.hpp"
#include "terra/exact/estimate.hpp"

namespace terra::exact {

// How exact mode sums the series: until three consecutive falling terms are
// below 1e-21 of the sum (the extended rounding), within 2000 modes; each
// term from scaled_term, its error the rounding of its factors and the
// conditioning of its exponentials (rounding_of the phase sizes).
struct ExactSeriesRules {
  static constexpr SeriesEnd end{2000, 1e-21L, true};

  struct Factor {
    CExt mantissa;  // f_s(y_upper) f_s(y_lower) / (t_s - q^2) = mantissa e^exponent
    Ext mantissa_abs = 0;
    int64_t exponent = 0;
    Ext phase = 0;  // size of the phases of its Airy-type values, for the rounding estimate
  };
  struct Error {
    Ext rounding = 0;  // the sum of the terms' rounding errors
    void add(const Term& term, const SeriesMode& m, const Factor& f, Ext x);
  };

  static Factor factor(const SeriesMode& m, const SplitExt& gain, const CExt& q, Ext y_upper, Ext y_lower);
  static Term term(const Factor& f, const SeriesMode& m, Ext x);
};

// The residue series of the smooth sphere (ModeSeriesExt) as exact mode
// evaluates it, with the roots of mode_root_ext.
class ResidueSeriesExt {
 public:
  static constexpr int32_t mode_limit = ExactSeriesRules::end.mode_limit;

  explicit ResidueSeriesExt(const CExt& q);
  void set_heights(Ext y_upper, Ext y_lower);

  // W at the normalised distance X, with its error estimate: the terms'
  // rounding, and for the terms left out twice the last one, or mode_limit
  // times it where the series was cut off at the limit.
  Estimate attenuation(Ext x);

  // Whether the series can end within mode_limit modes at X: the decay
  // e^(X Im t) of the last mode must beat the growth of its height gains,
  // about e^((y_upper + y_lower) |t|^(1/2)), by the extended range.
  bool ends_within_limit(Ext x) const;

  // About how many modes the series sums at X before its terms fall by
  // e^-48, from the decay e^(X Im t) alone (the height gains only add).
  Ext modes_to_converge(Ext x);

 private:
  // The roots of mode_root_ext for the case's q.
  struct Roots {
    CExt q;
    std::optional<CExt> operator()(int32_t s) const;
  };

  Roots roots_;
  Ext last_root_;  // about |t| of mode mode_limit
  Ext y_upper_ = 0, y_lower_ = 0;
  ModeSeriesExt<ExactSeriesRules> series_;
};

}  // namespace terra::exact
