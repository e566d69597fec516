#pragma once

#include <cfenv>

namespace terra::testing {

// The floating-point faults that the program traps. Tests run untrapped, so
// a kernel that would stop the program is caught by its sticky flags instead.
constexpr int trapped_faults = FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW;

// Clears the sticky flags on construction; raised() tells whether a trapped
// fault happened since.
class FaultFlags {
 public:
  FaultFlags() { std::feclearexcept(FE_ALL_EXCEPT); }
  bool raised() const { return std::fetestexcept(trapped_faults) != 0; }
};

}  // namespace terra::testing
