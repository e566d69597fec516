#pragma once

#include <terra/terra.hpp>

namespace terra::testing {

// The start-up case over paths of tens of millions of earth circumferences:
// the table of overflowing_range overflows at 5e10 km, where the console
// program stops with its fault report, after four rows.
inline const DistanceRange overflowing_range{1e10, 1e10, 1e11};

// A higher antenna at 10 km over a poor ground: diagnostic lines of the
// residue series above some rows.
inline Case series_lines_case() {
  Case c;
  c.freq_mhz = 0.6477;
  c.sigma_sm = 0.3084;
  c.eps_r = 66.79;
  c.h_upper_m = 10000;
  return c;
}

// Sea water at 1 MHz with the higher antenna at 30 m: with the start-up
// case, a table to 2000 km takes every method.
inline Case sea_at_1_mhz() {
  Case c;
  c.freq_mhz = 1;
  c.sigma_sm = 5;
  c.eps_r = 80;
  c.h_upper_m = 30;
  return c;
}

}  // namespace terra::testing
