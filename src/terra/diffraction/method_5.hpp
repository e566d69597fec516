#pragma once

#include <array>
#include <cstdint>
#include <memory>

#include "terra/console/diagnostic_sink.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/diffraction/method_5_ext.hpp"
#include "terra/numeric/split.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Mode roots and mode factors of the residue series, kept across distances.
// Mode k = 1 ... 150 sits at index k - 1.
struct Method5Cache {
  static constexpr int max_modes = 150;
  std::array<Complex, max_modes> root{};     // T(k), root of w' - q w
  std::array<Split, max_modes> w_root{};     // W(k) e^n_W(k), w at the root
  std::array<Complex, max_modes> factor{};   // G(k) = f_k(y_upper) f_k(y_lower) / (t_k - q^2), mantissa
  std::array<int32_t, max_modes> n_factor{}; // N(k), its exponent
  std::array<ExpIntMemo, max_modes> term_scale{};  // e^(N(k) + n_E) of the last distance
  std::array<float, max_modes> error_weight{};      // mode_term_error_weight of the mode
  std::array<float, max_modes> error_weight_max{};  // the largest of modes 1 ... k
  std::array<float, max_modes> root_abs{};          // the largest |T| of modes 1 ... k
  int32_t roots_held = 0;                    // R: modes 1 ... R have their root for the present case
  // Modes 1 ... this hold the root (and w at it) that refine_mode_root gives
  // for the stored q roots_q, refined earlier without a diagnostic line. The
  // roots depend on q alone, so a new case with the same q (bit for bit)
  // takes them where it would refine them again: the same values, and no
  // line lost, since a root whose refinement wrote one is not kept.
  int32_t roots_kept = 0;
  Complex roots_q{};
  int32_t factors_held = 0;                  // modes 1 ... this have their factor for the present heights

  // The same series in extended precision for the present case, made when
  // a distance first needs it (most tables never do).
  std::unique_ptr<Method5ExtCache> ext;
  // The last distance: recomputed in extended precision because single
  // precision could not carry its cancellation; and, if so, whether even the
  // extended sum had no value (W is then 0, so that the row shows no
  // decibels, and a line has said why).
  bool extended_path = false;
  bool no_value = false;
};

// Method 5: the residue (mode) series of the smooth sphere with a surface
// impedance, for the region around and beyond the horizon:
//   W = sqrt(pi X) e^(-i pi/4) sum_k e^(-i X t_k) / (t_k - q^2) f_k(y_upper) f_k(y_lower),
//   f_k(y) = w(t_k - y) / w(t_k),
// with t_k the roots of w' - q w = 0 (w the kind-1 Airy-type function),
// X = norm.x_dist and q = norm.q_imp. Modes are summed until a term falls
// below 0.001 of the partial sum (never fewer than two, at most 150; a line
// reports a series that did not converge). Height gains, w(t_k) and the
// distance factor are carried in split form and their exponents combined as
// one integer per term, so that growth and decay cancel before a value is
// stored; a series whose every term lies below the single-precision range
// gives W = 0.
//
// The sum carries its own error estimate: the root-sum-square of the moduli of
// the terms, each times the relative error that single-precision roots and
// Airy-type values leave in it (mode_term_error_weight and the distance part
// X |t_k|). Where that exceeds 1 % of |W| the series cancels beyond what
// single precision carries, and the distance is computed again by
// residue_series_ext (extended roots, values and sums, carried to the real
// convergence of the series); that W is the result. Where even the extended
// sum cannot carry the cancellation, or does not converge, a line says so and
// W = 0.
//
// flag_m5 on entry: 1 new case (every root refined again), 2 new heights (held
// roots reused, factors rebuilt), 3 roots and factors valid (a distance costs
// one split exponential per mode); a mode not held for the present heights is
// always built first. The flag is 3 on return.
void calc_method_5(Complex& atten_w, int32_t& flag_m5, const NormParams& norm, Method5Cache& cache,
                   AiryW& airy, console::DiagnosticSink& diagnostics);

}  // namespace terra
