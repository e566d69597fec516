#pragma once

#include "terra/numeric/real.hpp"

namespace terra {

// 1 - cos x without the loss of digits of the subtraction at small x: the
// first two terms of the series x^2/2 - x^4/24 for |x| <= 0.2, where the next
// term is below 2e-9 of the value; 1 - cos x itself above that.
Real one_minus_cos(Real x);

}  // namespace terra
