#pragma once

#include <cstdint>

#include "terra/numeric/real.hpp"

namespace terra {

// The rules the answers of the dialog must pass, on the values as stored.
// The dialog repeats a prompt whose answer breaks its rule; the engine
// refuses such a value. One rule a quantity, used by both, but for the
// permittivity, where the engine's rule is the stricter one below.
inline bool valid_frequency(Real freq_mhz) { return freq_mhz > 0.0f; }
inline bool valid_power(Real erp_kw) { return erp_kw > 0.0f; }
inline bool valid_polarisation(int32_t ipol) { return ipol >= 1 && ipol <= 2; }
inline bool valid_k_factor(Real k_factor) { return k_factor > 0.0f; }
inline bool valid_conductivity(Real sigma_sm) { return sigma_sm > 0.0f; }
inline bool valid_permittivity(Real eps_r) { return eps_r > 0.0f; }
// No ground is less permittive than free space. Below 1 the impedance of a
// vertical wave, and with it q, turns towards the negative real axis, where
// the mode roots take steps in proportion to |q|^2, billions of them; the
// engine refuses such a case, the dialog takes it.
inline bool valid_ground_permittivity(Real eps_r) { return eps_r >= 1.0f; }
inline bool valid_lower_height(Real h_lower_m) { return h_lower_m >= 0.0f; }
inline bool valid_upper_height(Real h_upper_m, Real h_lower_m) { return h_upper_m >= h_lower_m; }
inline bool valid_first_distance(Real d_min_km) { return d_min_km > 0.0f; }
inline bool valid_distance_step(Real d_step_km) { return d_step_km > 0.0f; }

}  // namespace terra
