#pragma once

#include <cstdint>

#include "terra/diffraction/cexp_split.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/split.hpp"

namespace terra {

// The two kinds of the Airy-type functions below.
enum class AiryKind { w1 = 1, w2 = 2 };

// The Airy-type functions of the mode theory and their first derivatives:
//   kind 1: w(t) = sqrt(pi) (Bi(t) - i Ai(t)) = 2 sqrt(pi) e^(-i pi/6) Ai(t e^(-2 pi i/3)),
//   kind 2: w(t) = sqrt(pi) (Bi(t) + i Ai(t)) = 2 sqrt(pi) e^(+i pi/6) Ai(t e^(+2 pi i/3)),
// in split form, since along the paths of the residue series they leave the
// single-precision range. Each call reduces to Ai or Ai' at the rotated
// argument z = t e^(-+2 pi i/3) folded into the closed upper half plane, and
// evaluates it by the Taylor series about the nearest point of a 70-point
// lattice or by the asymptotic expansion (with the second exponential kept
// where it matters). One object serves the whole run: it holds the cache of
// the last reduced argument, shared by both kinds, which saves work without
// changing any value.
class AiryW {
 public:
  // w(t) (deriv 0) or w'(t) (deriv 1) of the given kind, split.
  Split airy_w(const Complex& t, AiryKind kind, int32_t deriv);

 private:
  Split asymptotic(const Complex& z, int32_t deriv);

  // The cache: the last reduced argument and the mantissas of Ai and Ai' at
  // it, before the final constant and before any conjugation.
  bool holds_argument_ = false;
  Complex z_last_;
  Complex r0_, r1_;
  bool r0_valid_ = false, r1_valid_ = false;
  bool two_exp_ = false;  // the last asymptotic evaluation kept both exponentials
  int32_t n_last_ = 0;    // exponent returned by the last call
};

}  // namespace terra
