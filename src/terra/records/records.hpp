#pragma once

// The records of a case: what the engine reads from the dialog or the
// caller, and the quantities the method selection and the methods share.
// Below the methods and above the numeric model, so that every method can
// take them and none depends on the engine that fills them.

#include <cstdint>
#include <string>

#include "terra/numeric/complex.hpp"
#include "terra/numeric/real.hpp"
#include "terra/codes.hpp"

namespace terra {

// The answers typed in the dialog, in the units typed; each prompt shows the
// answer of the previous pass.
struct CaseInputs {
  Real freq_mhz = 10.0f;
  Real erp_kw = 1.0f;
  Real k_factor = 1.0f;
  Real sigma_sm = 0.01f;
  Real eps_r = 10.0f;
  Real h_lower_m = 0.0f;
  Real h_upper_m = 0.0f;
  std::string case_id;  // 20 characters once read
  int32_t menu_choice = 2;
};

// The distance range, two decibel terms of the case and the recompute flags
// of the methods that keep work between distances.
struct RunControl {
  Real d_min_km = 10.0f;
  Real d_step_km = 10.0f;
  Real d_max_km = 100.0f;
  Real db_freq;
  int32_t flag_m6 = 0;  // 1: method-6 set-up stale; 2: current
  int32_t flag_m5 = 0;  // 1: new case; 2: roots valid, mode factors stale; 3: all valid
  int32_t flag_m4 = 0;  // 1: method-4 coefficients stale; 2: current
  Real e0_dbu;
};

// The normalised quantities of the diffraction theory.
struct NormParams {
  Complex q_imp;       // q = -i m delta
  Real q_abs;          // |q|
  Real x_dist;         // X = m theta of the current distance
  Real y_upper;        // k h_upper / m
  Real y_lower;        // k h_lower / m
  Real m_param;        // (k a / 2)^0.3333333
  Method method_code{};  // none before the first selection
};

// The physical quantities of the path.
struct PathParams {
  Complex delta_imp;   // surface impedance at grazing incidence
  Real d_km;
  Real a_eff_km;       // effective earth radius
  Complex eps_c;       // complex relative permittivity
  Real h_upper_km;
  Real h_lower_km;
  int32_t ipol = 1;    // 1 vertical, 2 horizontal, as typed
  Real theta;          // central angle d / a
  Real k_wave;         // free-space wave number, 1/km
};

// The polarisation of an ipol the dialog has accepted.
inline Polarisation polarisation_of(int32_t ipol) { return static_cast<Polarisation>(ipol); }

}  // namespace terra
