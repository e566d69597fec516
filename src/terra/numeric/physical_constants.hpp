#pragma once

// The physical constants of the propagation model, each in the precisions its
// computations take it in:
//   held   as the console program holds it, in single precision, from which
//          the tables' digits follow;
//   exact  the decimal value itself in extended precision, for exact mode,
//          which computes from the inputs as given and rounds nothing to
//          single precision (its reference values take these decimals too).

namespace terra::constants {

struct Constant {
  float held;
  long double exact;
};

// The earth's radius in km as the propagation curves take it (close to the
// meridional mean radius, 6367.4 km); held as 6367.39013671875.
inline constexpr Constant earth_radius_km{6367.39f, 6367.39L};

// Free-space wave number per MHz in 1/km: 2 pi / c with c = 0.2997925 km/us
// (2 pi / c = 20.958450), taken as 20.95844.
inline constexpr Constant wave_number_per_km_mhz{20.95844f, 20.95844L};

// The ground's conduction term sigma / (omega eps0) = 60 lambda sigma with
// lambda = 300 / f(MHz) m, that is 18 000 sigma / f(MHz) (c taken as 3e8 m/s).
// Exact in every precision; both modes take it in extended precision.
inline constexpr long double conduction_per_mhz = 18000.0L;

// The field of a short vertical antenna on a perfectly conducting plane
// radiating 1 kW, 300 mV/m at 1 km, in dB above 1 uV/m: 20 log10(300 000)
// = 109.542, taken as 109.54.
inline constexpr Constant field_1kw_1km_dbu{109.54f, 109.54L};

// The free-space loss between isotropic antennas, 20 log10(4 pi d / lambda),
// is 20 log10 f(MHz) + 20 log10 d(km) + 20 log10(4 pi 10^9 / c) with c in
// m/s; the last term is 32.448, taken as 32.45.
inline constexpr Constant free_space_loss_db{32.45f, 32.45L};

// W is the field relative to the one over a perfectly conducting plane, which
// is twice the free-space field: the transmission loss takes off
// 20 log10 2 = 6.0206, taken as 6.02.
inline constexpr Constant perfect_ground_gain_db{6.02f, 6.02L};

}  // namespace terra::constants
