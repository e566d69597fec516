#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// The Airy-type functions of the mode theory, kind 1 and 2, and their first
// derivatives, in split form. Holds the one-argument cache of the last
// reduced argument; one object serves the whole run.
class AiryW {
 public:
  // Mantissa M of w(t) (deriv 0) or w'(t) (deriv 1); the value is M e^n.
  Complex airy_w(const Complex& t, int32_t kind, int32_t deriv, int32_t& n);

 private:
  bool holds_argument_ = false;
  Complex z_last_;
  Complex r0_, r1_;
  bool r0_valid_ = false, r1_valid_ = false;
  bool two_exp_ = false;
  int32_t n_last_ = 0;
};

// e^z = w e^n with n the integer part of Re z (truncated toward zero).
void cexp_split(const Complex& z, Complex& w, int32_t& n);

}  // namespace terra
