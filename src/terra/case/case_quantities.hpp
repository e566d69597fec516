#pragma once

#include "terra/case/run.hpp"

namespace terra {

// The quantities that depend on the case alone (effective radius, wave
// number, m, the decibel terms, the ground's permittivity and impedance, q);
// then start_new_case.
void derive_case(const CaseInputs& in, Run& run);

// Marks the method-4 coefficients and the mode roots stale, as a new case
// does: a case whose quantities are those already derived (the same stored
// frequency, power, k factor, ground and polarisation) needs no more.
void start_new_case(RunControl& control);

// The heights in km and their normalised values y = k h / m.
void derive_heights(const CaseInputs& in, Run& run);

}  // namespace terra
