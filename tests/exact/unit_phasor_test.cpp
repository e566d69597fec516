#include "terra/exact/unit_phasor.hpp"

#include <gtest/gtest.h>

#include <cmath>

namespace terra::exact {
namespace {

// Against sincosl over the phases the sums meet (to 10^5 radians), both signs,
// across the table's steps and at their half-way points.
TEST(UnitPhasor, AgreesWithTheExtendedSineAndCosine) {
  constexpr Ext step = 0.00613592315154256491887235035797293L;  // pi/512
  for (const Ext phase : {0.0L, 1e-30L, step / 2, step, 1.0L, 3.14159265358979323846L, 100.25L, 4096.5L, 99999.0L}) {
    for (const Ext signed_phase : {phase, -phase}) {
      Ext s, c;
      sincosl(signed_phase, &s, &c);
      const CExt u = unit_phasor(signed_phase);
      EXPECT_LE(fabsl(u.re - c) + fabsl(u.im - s), 1e-18L) << static_cast<double>(signed_phase);
    }
  }
}

}  // namespace
}  // namespace terra::exact
