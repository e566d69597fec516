#pragma once

#include <cstdint>

#include "terra/numeric/complex.hpp"

namespace terra {

// Approximate root number s (from 0) of w'(t) - q w(t) = 0, continued from
// q = 0 or q = infinity by fourth-order Runge-Kutta with a fixed step count.
void mode_roots(int32_t s, const Complex& q, Complex& t);

}  // namespace terra
