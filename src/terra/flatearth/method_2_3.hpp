#pragma once

#include "terra/console/diagnostic_sink.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Flat-earth attenuation function F(u) = 1 + i sqrt(pi) u w(u).
Complex flat_earth_f(const Complex& u, console::DiagnosticSink& diagnostics);

// What method 2 did at the distance just computed. On the elevated path the
// direct and reflected rays, each of modulus about 1, can cancel down to the
// rounding level of single precision (horizontal polarisation over sea with
// low antennas at low frequencies: |W| of 1e-7 to 1e-8); where their rounding
// can exceed 1 % of |W| the distance is computed again in extended precision.
struct Method2State {
  bool extended_path = false;  // W comes from the extended-precision recomputation
  bool no_value = false;       // not even that carries it: W is 0 and a line says why
};

// Methods 2 (plane earth) and 3 (plane earth with curvature corrections):
// writes W into atten_w; norm.method_code tells the two apart.
void calc_method_2_3(Complex& atten_w, const NormParams& norm, const PathParams& path, Method2State& state,
                     console::DiagnosticSink& diagnostics);

}  // namespace terra
