#include "terra/exact/unit_phasor.hpp"

#include <array>
#include <cmath>
#include <cstdint>

namespace terra::exact {
namespace {

constexpr int32_t steps = 1024;  // multiples of pi/512 in a turn
// pi/512 as a head of 33 significant bits (k times it is exact for
// |k| < 2^31) and its tail.
constexpr Ext step_head = 0x1.921fb544p-8L;
constexpr Ext step_tail = 2.373867385353981484951228e-13L;  // pi/512 - step_head, to 25 digits
constexpr Ext steps_per_radian = 162.974661726101170422L;  // 512/pi
constexpr Ext exact_reduction_limit = 1e7L;  // beyond, sincosl itself

struct Turn {
  std::array<CExt, steps> phasor;  // e^(i k pi/512)
  Turn() {
    for (int32_t k = 0; k < steps; ++k) {
      Ext s, c;
      sincosl(k * 0.00613592315154256491887235035797293L, &s, &c);
      phasor[k] = {c, s};
    }
  }
};

}  // namespace

CExt unit_phasor(Ext phase) {
  if (!(fabsl(phase) < exact_reduction_limit)) {
    Ext s, c;
    sincosl(phase, &s, &c);
    return {c, s};
  }
  static const Turn turn;
  const int64_t k = llrintl(phase * steps_per_radian);
  const Ext d = (phase - k * step_head) - k * step_tail;
  const Ext d2 = d * d;
  const Ext sine = d * (1 - d2 / 6 * (1 - d2 / 20 * (1 - d2 / 42)));
  const Ext cosine = 1 - d2 / 2 * (1 - d2 / 12 * (1 - d2 / 30 * (1 - d2 / 56)));
  return turn.phasor[static_cast<std::size_t>(k & (steps - 1))] * CExt{cosine, sine};
}

}  // namespace terra::exact
