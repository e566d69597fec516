#pragma once

#include "terra/console/diagnostic_sink.hpp"
#include "terra/flatearth/refl_geometry.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Method 1: two-ray optics over the sphere. W is the direct ray plus the ray
// reflected at the specular point with the plane-wave reflection coefficient
// of the ground (from its surface impedance at the grazing angle) and the
// divergence factor of the sphere (at most 1), referred to the field over a
// perfectly conducting plane:
//   W = d/(2 R0) (1 + D Rc R0/(r1 + r2) e^(-i k (r1 + r2 - R0))).
// No surface wave. Writes W into atten_w and the ray geometry into geom; the
// root finder of the reflection point may write its diagnostic lines to diagnostics.
void calc_method_1(Complex& atten_w, const PathParams& path, ReflGeom& geom, console::DiagnosticSink& diagnostics);

}  // namespace terra
