#pragma once

#include "terra/numeric/real.hpp"

namespace terra {

// 1 - cos x without the loss of digits of the subtraction at small x: the
// first two terms of the series x^2/2 - x^4/24 for |x| <= 0.2 (the dropped
// terms are a relative -x^4/360, at most 4.4e-6); 1 - cos x itself above.
Real one_minus_cos(Real x);

}  // namespace terra
