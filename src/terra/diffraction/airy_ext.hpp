#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"
#include "terra/numeric/split_ext.hpp"

namespace terra {

// The Airy-type functions of the mode theory, w(t) of kind 1 or 2 (deriv 0)
// and w'(t) (deriv 1), in extended precision:
//   kind 1: w(t) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)),
//   kind 2: w(t) = 2 sqrt(pi) e^(+i pi/6) Ai(t e^(+2 pi i/3)).
// The same functions as AiryW::airy_w, for the places where single precision
// cannot carry a cancellation (and for an exact evaluation of the theory).
//
// Accuracy, relative to |w| at the exactly given extended argument: a few
// units of 1e-18 where |z| < 11 (z the reduced argument), and a few units of
// 1e-19 times |zeta| = (2/3)|z|^(3/2) beyond, which is the conditioning of
// the phase e^(-zeta) itself. Near a zero of w the error is relative to the
// size of w about it, not to its value. Valid for |t| below 1e12 (the 64-bit
// exponent keeps the value in range far beyond the reach of the methods).
//
// Device: the argument is rotated to z = t e^(-+2 pi i/3) and folded into the
// closed upper half plane (Ai(conj z) = conj Ai(z)); for |z| < 11 Ai and Ai'
// come from their Taylor series about the nearest point of a unit lattice
// whose values are held to extended accuracy, beyond from the asymptotic
// expansion with both exponentials where arg z > 2 pi/3.
//
// Stateless and thread-safe; kind is 1 or 2 and deriv 0 or 1, as airy_w takes
// them.
SplitExt airy_w_ext(const CExt& t, int32_t kind, int32_t deriv);

}  // namespace terra
