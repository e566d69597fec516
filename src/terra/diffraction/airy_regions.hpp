#pragma once

#include <cstdint>

#include "terra/diffraction/airy_tables.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/real.hpp"

namespace terra {

// The region rules of airy_w for a reduced argument z (Im z >= 0):
//   -6.5 <= Re z <= 7.5, Im z <= 6.35 and a lattice point in the cell of z:
//       Taylor series of Ai about that point (|h| < 0.83);
//   otherwise the asymptotic expansion, with a term count fixed by |zeta|^2.

struct AiryLatticeCell {
  int32_t column = 0;
  int32_t row = 0;
  const AiryLatticePoint* point = nullptr;  // null outside the lattice region
};

// The lattice point whose cell holds z. The column rounds Re z to the nearest
// integer with halves away from zero; the row is the integer part of
// (Im z + 0.5) sqrt(3)/2; a column has points only for rows below its count.
AiryLatticeCell airy_lattice_cell(const Complex& z);

// Highest power K of the asymptotic sums for |zeta|^2, zeta = (2/3) z^(3/2):
// 14 below the first of airy_term_limits, one less from each limit on.
int32_t airy_asym_highest_power(Real zeta_abs2);

}  // namespace terra
