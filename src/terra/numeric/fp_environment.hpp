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
  static std::optional<Fault> raised();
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
