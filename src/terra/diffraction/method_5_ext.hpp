#pragma once

#include <cstdint>
#include <optional>

#include "terra/diffraction/mode_series_ext.hpp"
#include "terra/records/records.hpp"

namespace terra {

struct Method5Cache;

// How method 5's recomputation sums the series: to its real convergence,
// until three consecutive terms are below 1e-8 of the partial sum, within
// 400 modes (at small X the series converges only after 150); each term
// formed with its exponent as one integer, the rest in the mantissa, and its
// error estimate that of the single-precision detection (the root-sum-square
// of |term| (mode_term_error_weight + X |t|)), in units of the extended
// rounding.
struct Method5SeriesRules {
  static constexpr SeriesEnd end{400, 1e-8L, false};

  struct Factor {
    CExt mantissa;       // f_s(y_upper) f_s(y_lower) / (t_s - q^2) = mantissa e^exponent
    int64_t exponent = 0;
    Ext error_weight = 0;  // mode_term_error_weight of the mode
  };
  struct Term {
    CExt value;
    Ext magnitude = 0;
    bool out_of_range = false;
  };
  struct Error {
    Ext squares = 0;  // of the terms' errors, in units of the extended rounding
    void add(const Term& term, const SeriesMode& m, const Factor& f, Ext x);
  };

  static Factor factor(const SeriesMode& m, const SplitExt& gain, const CExt& q, Ext y_upper, Ext y_lower);
  static Term term(const Factor& f, const SeriesMode& m, Ext x);
};

// The series in extended precision, kept across distances: roots for the
// case, mode factors for the heights.
using Method5ExtCache = ModeSeriesExt<Method5SeriesRules>;

// Why an extended sum gives no value.
enum class ExtendedFailure { none, cancellation, not_converged, root_not_refined, out_of_range };

struct ExtendedResidueSum {
  CExt w;                                      // W, when failure is none
  ExtendedFailure failure = ExtendedFailure::none;
  Ext error_ratio = 0;                         // estimated error of the sum over |sum|
  int32_t modes = 0;                           // modes summed
};

// A root of w' - q w = 0 to extended accuracy from a start close to it:
// newton_mode_root until a correction is below 1e-15 of the root, which by
// the quadratic convergence leaves the root within the extended rounding.
// None where 40 corrections do not get there.
std::optional<CExt> refine_mode_root_ext(const CExt& start, const CExt& q);

// W at norm.x_dist by the series of calc_method_5 in extended precision, every
// root refined (from the single-precision root when held, else from the
// approximation of mode_roots). Above 1 % of |W| the estimated error leaves
// the sum without a value, and so does a term or a W beyond the range it must
// be held in, a series that does not end within its modes, and a root that is
// not refined.
ExtendedResidueSum residue_series_ext(const NormParams& norm, const Method5Cache& single, Method5ExtCache& ext);

}  // namespace terra
