#pragma once

#include "terra/exact/exact_attenuation.hpp"
#include "terra/terra.hpp"

namespace terra {

// The exact attenuation of a case as typed (the inputs unrounded) and its
// present heights, kept for as long as the case and heights hold.
exact::ExactAttenuation exact_attenuation_of(const Case& typed);

// The exact row of one distance: W from the kept exact attenuation and the
// decibel values from it in double precision, with the physical constants at
// their decimal values: 20 log10 |W|,
// e = field_1kw_1km_dbu + 10 log10 P + 20 log10 |W| - 20 log10 d, the
// free-space loss 20 log10 f + 20 log10 d + free_space_loss_db and the
// transmission loss, free-space loss - 20 log10 |W| - perfect_ground_gain_db.
// A row whose estimate knows no digit of W has W = 0 and no decibel values.
Row exact_row(exact::ExactAttenuation& attenuation, const Case& typed, double d_km);

}  // namespace terra
