#include "terra/numeric/fp_environment.hpp"

#if !defined(__x86_64__)
#error "the arithmetic model needs the x87 unit of x86-64"
#endif

namespace terra {
namespace {

// x87 control word: all six exceptions masked, 64-bit significand, round to nearest.
constexpr uint16_t model_x87_control = 0x037F;
// MXCSR: all six exceptions masked, round to nearest, no flush-to-zero, no denormals-are-zero, no flag.
constexpr uint32_t model_mxcsr = 0x1F80;

}  // namespace

ModelFloatingPoint::ModelFloatingPoint() {
  uint16_t x87_status;
  asm volatile("fnstsw %0" : "=m"(x87_status));
  caller_x87_flags_ = (x87_status & FE_ALL_EXCEPT) != 0;
  if (caller_x87_flags_) fegetenv(&caller_env_);
  asm volatile("fnstcw %0" : "=m"(caller_x87_control_));
  asm volatile("stmxcsr %0" : "=m"(caller_mxcsr_));
  asm volatile("fnclex");
  asm volatile("fldcw %0" : : "m"(model_x87_control));
  asm volatile("ldmxcsr %0" : : "m"(model_mxcsr));
}

ModelFloatingPoint::~ModelFloatingPoint() {
  if (caller_x87_flags_) {
    fesetenv(&caller_env_);
  } else {
    asm volatile("fnclex");
  }
  // The whole x87 control word and MXCSR, with the SSE flags: fesetenv sets
  // neither the x87 precision nor flush-to-zero.
  asm volatile("fldcw %0" : : "m"(caller_x87_control_));
  asm volatile("ldmxcsr %0" : : "m"(caller_mxcsr_));
}

std::optional<Fault> ModelFloatingPoint::raised() {
  const int flags = fetestexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
  if (flags & FE_INVALID) return Fault::invalid_operation;
  if (flags & FE_DIVBYZERO) return Fault::division_by_zero;
  if (flags & FE_OVERFLOW) return Fault::overflow;
  return std::nullopt;
}

// Within the model's environment every trap is masked, so that no flag can
// be pending: fnclex and the SSE flags cleared in MXCSR are feclearexcept
// without its round trip through the x87 environment.
void ModelFloatingPoint::clear() {
  uint32_t mxcsr;
  asm volatile("fnclex");
  asm volatile("stmxcsr %0" : "=m"(mxcsr));
  mxcsr &= ~static_cast<uint32_t>(FE_ALL_EXCEPT);
  asm volatile("ldmxcsr %0" : : "m"(mxcsr));
}

}  // namespace terra
