/*
 * Maps a reduced argument to its Taylor lattice point, or to a null point that sends the caller to
 * the asymptotic sums, whose length the second function sets.
 */
#include "terra/diffraction/airy_regions.hpp"

#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

constexpr float lattice_re_min = -6.5f;
constexpr float lattice_re_max = 7.5f;
constexpr float lattice_im_max = 6.35f;
constexpr float row_scale = 0.8660254f;  // sqrt(3)/2, held to 7 digits

}  // namespace

AiryLatticeCell airy_lattice_cell(const Complex& z) {
  AiryLatticeCell cell;
  // Written as a negated conjunction so that a NaN also returns with point null.
  if (!(z.re >= lattice_re_min && z.re <= lattice_re_max && z.im <= lattice_im_max)) return cell;
  cell.column = z.re >= 0 ? trunc_to_int(z.re + 0.5L) : trunc_to_int(z.re - 0.5L);
  cell.row = trunc_to_int((z.im + 0.5L) * row_scale);
  // Re z = 7.5 rounds to column 8, so the column is tested before it becomes an unsigned index.
  if (cell.column < airy_first_column || cell.column > airy_last_column) return cell;
  const auto c = static_cast<std::size_t>(cell.column - airy_first_column);
  if (cell.row >= airy_column_count[c]) return cell;
  cell.point = &airy_grid[static_cast<std::size_t>(airy_column_start[c] + cell.row)];
  return cell;
}

int32_t airy_asym_highest_power(Real zeta_abs2) {
  int32_t k = airy_asym_max_power;
  for (const float limit : airy_term_limits) {
    // Counts the limits reached, so their order does not matter.
    if (zeta_abs2 >= limit) --k;
  }
  return k;
}

}  // namespace terra
