#pragma once

#include <array>
#include <cstdint>

#include "terra/diffraction/airy_ext.hpp"
#include "terra/records/records.hpp"

namespace terra {

struct Method5Cache;

// The residue series in extended precision, kept across distances: roots per
// case, mode factors per heights, as the single-precision cache keeps them.
struct Method5ExtCache {
  // More modes than the single-precision series may sum: at small X the
  // series reaches its real convergence only after 150 modes.
  static constexpr int max_modes = 400;
  std::array<CExt, max_modes> root{};          // t_k to extended accuracy
  std::array<SplitExt, max_modes> w_root{};    // w(t_k)
  std::array<SplitExt, max_modes> factor{};    // f_k(y_upper) f_k(y_lower) / (t_k - q^2)
  std::array<Ext, max_modes> error_weight{};   // mode_term_error_weight of the mode
  std::array<Ext, max_modes> root_abs{};       // |t_k|
  int32_t roots_held = 0;                      // modes 1 ... this have their root for the present case
  int32_t factors_held = 0;                    // modes 1 ... this have their factor for the present heights
};

// Why an extended sum gives no value.
enum class ExtendedFailure { none, cancellation, not_converged, root_not_refined, out_of_range };

struct ExtendedResidueSum {
  CExt w;                                      // W, when failure is none
  ExtendedFailure failure = ExtendedFailure::none;
  Ext error_ratio = 0;                         // estimated error of the sum over |sum|
  int32_t modes = 0;                           // modes summed
};

// W at norm.x_dist by the same residue series as calc_method_5, with every
// root refined (from the single-precision root when held, else from the
// approximation of mode_roots), every Airy-type value, height gain, distance
// factor and sum in extended precision. The series runs to its real
// convergence: until three consecutive terms are below 1e-8 of the partial
// sum (at most 400 modes). The error estimate is that of the single-precision
// detection with the extended rounding; above 1 % of |W| the sum has no value,
// and so has a term or a W beyond the range it must be held in.
ExtendedResidueSum residue_series_ext(const NormParams& norm, const Method5Cache& single, Method5ExtCache& ext);

}  // namespace terra
