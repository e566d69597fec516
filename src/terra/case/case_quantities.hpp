#pragma once

#include "terra/case/run.hpp"

namespace terra {

// The quantities that depend on the case alone (effective radius, wave
// number, m, the decibel terms, the ground's permittivity and impedance, q);
// marks the method-4 coefficients and the mode roots stale.
void derive_case(const CaseInputs& in, Run& run);

// The heights in km and their normalised values y = k h / m.
void derive_heights(const CaseInputs& in, Run& run);

}  // namespace terra
