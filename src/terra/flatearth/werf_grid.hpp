#pragma once

#include <array>

#include "terra/numeric/complex.hpp"

namespace terra {

// w(m + i n) at the integer grid points m = 0..4, n = 0..3, the expansion
// points of the Taylor series of werf. Order: index m + 5 n (m varies fastest),
// each component the single-precision value of the 7-digit decimal shown.
inline constexpr int werf_grid_columns = 5;  // m = 0..4
inline constexpr int werf_grid_rows = 4;     // n = 0..3
inline constexpr std::array<Complex, werf_grid_columns * werf_grid_rows> werf_grid{{
    {1.0f, 0.0f},
    {0.3678795f, 0.6071577f},
    {0.01831564f, 0.3400262f},
    {0.0001234098f, 0.2011573f},
    {1.125352e-07f, 0.1459536f},
    {0.4275836f, 0.0f},
    {0.3047442f, 0.2082189f},
    {0.1402396f, 0.2222134f},
    {0.06531778f, 0.1739183f},
    {0.03628146f, 0.135839f},
    {0.2553957f, 0.0f},
    {0.2184926f, 0.0929978f},
    {0.1479528f, 0.1311797f},
    {0.09271076f, 0.128317f},
    {0.05968693f, 0.1132101f},
    {0.1790012f, 0.0f},
    {0.1642611f, 0.05019713f},
    {0.1307575f, 0.08111265f},
    {0.09640251f, 0.09123632f},
    {0.06979096f, 0.08934f},
}};

// The grid value at m + i n.
constexpr const Complex& werf_grid_at(int m, int n) { return werf_grid[m + werf_grid_columns * n]; }

}  // namespace terra
