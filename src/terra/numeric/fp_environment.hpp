#pragma once

#include <fenv.h>

#include <cstdint>
#include <optional>

#include "terra/numeric/fault.hpp"

namespace terra {

// The floating-point environment of the arithmetic model for the lifetime of
// the object, whatever the caller's was: every trap masked, no flag raised,
// x87 extended precision with round to nearest, SSE round to nearest without
// flush-to-zero or denormals-are-zero (which a caller built with fast-math
// switches on at start-up). The destructor restores the caller's whole
// environment: status flags, trap masks, the x87 control word and MXCSR.
class ModelFloatingPoint {
 public:
  ModelFloatingPoint();
  ~ModelFloatingPoint();
  ModelFloatingPoint(const ModelFloatingPoint&) = delete;
  ModelFloatingPoint& operator=(const ModelFloatingPoint&) = delete;

  // The fault flagged since the start or the last clear(), if any; an invalid
  // operation is named before a division by zero, that before an overflow.
  // Inline: a table checks three times a row, and the call would cost as
  // much as reading the two status registers. The memory clobber keeps the
  // reads where they stand among the stores of what was computed.
  static std::optional<Fault> raised() {
    uint16_t x87_status;
    uint32_t mxcsr;
    asm volatile("fnstsw %0" : "=m"(x87_status) : : "memory");
    asm volatile("stmxcsr %0" : "=m"(mxcsr) : : "memory");
    const unsigned flags = (x87_status | mxcsr) & (FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
    if (flags == 0) return std::nullopt;
    if (flags & FE_INVALID) return Fault::invalid_operation;
    if (flags & FE_DIVBYZERO) return Fault::division_by_zero;
    return Fault::overflow;
  }
  static void clear();

 private:
  // The caller's whole environment is saved only when it has an x87 flag
  // raised: the x87 flags cannot be set again but by loading an environment,
  // which costs several times the rest. Otherwise clearing them restores them.
  bool caller_x87_flags_;
  fenv_t caller_env_;
  uint16_t caller_x87_control_;
  uint32_t caller_mxcsr_;
};

}  // namespace terra
