#pragma once

#include "terra/numeric/complex.hpp"

namespace terra::exact {

// e^(i phase) = cos phase + i sin phase to the extended rounding, several
// times faster than sincosl: the phase is reduced to a multiple k of pi/512
// (in two parts, so that the reduction is exact for |phase| below 10^7) and a
// remainder |d| <= pi/1024, whose sine and cosine come from their Taylor
// series to d^7 and d^8 (below 1e-22), turned by the held e^(i k pi/512).
// A larger phase is left to sincosl.
CExt unit_phasor(Ext phase);

}  // namespace terra::exact
