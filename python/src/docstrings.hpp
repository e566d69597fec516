#pragma once

// The parts of the docstrings that several functions share.

namespace terra::python::docs {

inline constexpr const char* radio =
    "    freq_mhz: radio frequency in MHz (> 0; the methods are made for 0.03 to 30 MHz).\n"
    "    erp_kw: effective radiated power in kW (> 0).\n"
    "    polarisation: 'vertical' or 'horizontal' ('v', 'h', 1 or 2 also do).\n"
    "    k_factor: effective earth radius divided by the true earth radius (> 0).\n";

// The defaults 0.01 and 10 are typed out here, while ground_arguments takes them from a default
// Case; a change to Case must be repeated in this text.
inline constexpr const char* ground =
    "    sigma_sm: ground conductivity in S/m (> 0); default 0.01.\n"
    "    eps_r: ground permittivity relative to free space (> 0); default 10.\n"
    "    ground: name of a ground of terra.GROUNDS, in place of sigma_sm and eps_r.\n";

inline constexpr const char* heights =
    "    h_lower_m: height of the lower antenna in m (>= 0).\n"
    "    h_upper_m: height of the higher antenna in m (>= h_lower_m).\n";

inline constexpr const char* distances =
    "    d_km: the distances in km: terra.distances(first_km, step_km, last_km) walks them as the\n"
    "        console does (accumulated in single precision, up to last_km; in exact accuracy\n"
    "        first + i * step in double, a sum within rounding of last_km being last_km); a number,\n"
    "        a list or a numpy array gives the distances themselves (each > 0), computed in that\n"
    "        order. A tuple is refused (TypeError): use one of the two.\n";

inline constexpr const char* accuracy =
    "    accuracy: \"standard\" (the default): the six methods, the console's numbers; \"exact\": W as\n"
    "        the smooth-sphere attenuation function itself in extended precision, with no method\n"
    "        approximation, its numbers doubles, and the table's representation, error_estimate and\n"
    "        within_domain arrays.\n";

inline constexpr const char* columns =
    "numpy arrays, one element a row:\n"
    "    d_km (km), e_dbu (dB(uV/m); NaN below the single-precision range), tx_loss_db (dB),\n"
    "    fs_loss_db (dB), db_atten (dB), w (complex), method (1 to 6; 0 for a mixed path's sum of\n"
    "    several grounds, no single method), and diagnostics, an object array of tuples: the\n"
    "    console's diagnostic lines written at each distance (an empty tuple for none).\n"
    "A value outside the stated range (0.03 to 30 MHz, antennas to 20 km, distances from 1 to\n"
    "10 000 km) is computed all the same, with a terra.RangeWarning.\n"
    "Every number is the single-precision value that the console program prints, exactly. The\n"
    "computation runs without the GIL; Ctrl-C stops it with KeyboardInterrupt.\n\n"
    "Raises TypeError for an argument of the wrong type, ValueError for a refused value, each\n"
    "naming the argument or quantity, the value and the rule, and terra.ComputationFault,\n"
    "carrying the rows before it, for a table that a fault ends.";

}  // namespace terra::python::docs
