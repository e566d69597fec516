#pragma once

#include <cstdint>

#include "terra/case/records.hpp"
#include "terra/console/console.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/flatearth/refl_geometry.hpp"

namespace terra {

// The contour-integral nodes and integrand values, rebuilt once per dialog pass.
struct Method6State {
  // filled in by the method-6 implementation
};

// Method 6: contour integral for high antennas inside the horizon; may hand
// the distance to method 1 and then sets norm.method_code to 1.
void calc_method_6(Complex& atten_w, int32_t& flag_m6, NormParams& norm, const PathParams& path,
                   Method6State& state, AiryW& airy, ReflGeom& geom, console::Console& console);

}  // namespace terra
