#pragma once

#include "terra/console/diagnostic_sink.hpp"
#include "terra/numeric/complex.hpp"

namespace terra {

// The series region of werf: |Re z| and |Im z| below these; the rational
// form beyond.
inline constexpr float werf_series_limit_re = 4.5f;
inline constexpr float werf_series_limit_im = 3.5f;

// Faddeeva function w(z) = exp(-z^2) erfc(-iz) in single precision. An
// argument whose exp(-z^2) would leave the single-precision range writes its
// diagnostic and stops the computation through diagnostics.
Complex werf(const Complex& z, console::DiagnosticSink& diagnostics);

}  // namespace terra
