#pragma once

#include <terra/terra.hpp>

namespace terra::testing {

// A ground below free space: the table overflows at 78 km, where the console
// program stops with its fault report.
inline Case overflowing_ground_case() {
  Case c;
  c.freq_mhz = 26.49;
  c.k_factor = 4;
  c.sigma_sm = 1.117e-05;
  c.eps_r = 0.01411;
  return c;
}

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
