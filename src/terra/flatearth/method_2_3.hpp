#pragma once

#include "terra/case/records.hpp"
#include "terra/console/diagnostic_sink.hpp"

namespace terra {

// Flat-earth attenuation function F(u) = 1 + i sqrt(pi) u w(u).
Complex flat_earth_f(const Complex& u, console::DiagnosticSink& diagnostics);

// Methods 2 (plane earth) and 3 (plane earth with curvature corrections):
// writes W into atten_w; norm.method_code tells the two apart.
void calc_method_2_3(Complex& atten_w, const NormParams& norm, const PathParams& path,
                     console::DiagnosticSink& diagnostics);

}  // namespace terra
