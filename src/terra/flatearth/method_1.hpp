#pragma once

#include "terra/case/records.hpp"
#include "terra/console/console.hpp"
#include "terra/flatearth/refl_geometry.hpp"

namespace terra {

// Method 1: two-ray optics over the sphere; writes W into atten_w.
void calc_method_1(Complex& atten_w, const PathParams& path, ReflGeom& geom, console::Console& console);

}  // namespace terra
