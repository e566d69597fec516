// The extended-precision path of the residue series: where it is taken, what
// it keeps, and the row without a value where even it cannot carry the sum.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>

#include "support/fault_flags.hpp"
#include "support/method_5_run.hpp"
#include "support/records.hpp"
#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/method_5_ext.hpp"

namespace terra {
namespace {

using testing::Method5Run;
using testing::norm_for;

// q of 20 MHz, horizontal polarisation, sea (5, 80), k = 1, and the heights
// of 20 km antennas: the dialog's values (y = 70.6 each), rounded.
const Complex q_sea_20_mhz{-4089.5f, -4109.6f};
constexpr float y_20_km = 70.6f;

TEST(Method5Extended, ExtendedRootsSatisfyTheModeEquation) {
  const CExt q = q_sea_20_mhz;
  for (int i : {0, 10, 60, 200}) {
    Complex start;
    mode_roots(i, q_sea_20_mhz, start);
    const std::optional<CExt> root = refine_mode_root_ext(start, q);
    ASSERT_TRUE(root) << "mode index " << i;
    const CExt t = *root;
    const SplitExt w = airy_w_ext(t, 1, 0);
    // The next Newton correction, relative to the root: within a few units
    // of the extended rounding (w'/w - q itself is as large as the rounding
    // of w near its zero times |q|).
    const SplitExt w_prime = airy_w_ext(t, 1, 1);
    const CExt r = (w_prime.mantissa / w.mantissa) * std::exp(static_cast<Ext>(w_prime.exponent - w.exponent));
    const CExt delta = (r - q) / (t - q * r);
    EXPECT_LT(abs(delta) / abs(t), 1e-17L) << "mode index " << i;
  }
}

// In the band (X just beyond 0.9 of the line of sight 2 sqrt(y)) the series
// takes the extended path, and a table keeps its extended roots and factors:
// a later distance sums with them, a new-heights pass keeps the roots only.
TEST(Method5Extended, KeepsExtendedRootsPerCaseAndFactorsPerHeights) {
  Method5Run run;
  int32_t flag = 1;
  const float x_band = 0.92f * 2 * std::sqrt(y_20_km);
  run.call(flag, norm_for(q_sea_20_mhz, x_band, y_20_km, y_20_km));
  ASSERT_TRUE(run.cache.extended_path);
  ASSERT_TRUE(run.cache.ext);  // made by the first distance that needs it
  const auto first_root_of = [&] { return run.cache.ext->held_mode(0).t; };
  const int32_t roots = run.cache.ext->modes_held();
  EXPECT_GT(roots, run.cache.factors_held);  // beyond where the 0.001 test stopped the single sum
  const CExt first_root = first_root_of();

  run.call(flag, norm_for(q_sea_20_mhz, x_band + 0.05f, y_20_km, y_20_km));
  EXPECT_TRUE(run.cache.extended_path);
  EXPECT_GE(run.cache.ext->modes_held(), roots);
  EXPECT_EQ(first_root_of().re, first_root.re);

  flag = 2;  // new heights, same case
  run.call(flag, norm_for(q_sea_20_mhz, x_band, y_20_km, 0.5f * y_20_km));
  EXPECT_GE(run.cache.ext->modes_held(), roots);
  EXPECT_EQ(first_root_of().im, first_root.im);
  EXPECT_EQ(run.output(), "");
}

// Far beyond the stated range (normalised heights of 500, q = 0.3 - 0.3i,
// 0.94 of the line of sight) the cancellation defeats extended precision too,
// while the single-precision sum itself stays in range: W = 0, so that the row
// shows asterisks, and one line says why.
TEST(Method5Extended, NoValueWhereEvenExtendedPrecisionCannotCarryTheSum) {
  Method5Run run;
  int32_t flag = 1;
  const testing::FaultFlags faults;
  const Complex w = run.call(flag, norm_for(Complex{0.3f, -0.3f}, 42.0381f, 500.0f, 500.0f));
  EXPECT_FALSE(faults.raised());
  EXPECT_TRUE(run.cache.extended_path && run.cache.no_value);
  EXPECT_EQ(w, Complex{});
  const std::string out = run.output();
  EXPECT_EQ(out.rfind("RESIDUE SERIES CANCELS BEYOND EXTENDED PRECISION: RELATIVE ERROR =", 0), 0u) << out;
  EXPECT_EQ(out.substr(out.size() - 11), " - NO VALUE") << out;
  EXPECT_EQ(out.find('\n'), std::string::npos) << out;  // one line
}

// Below the band the single-precision sum stands: no extended path.
TEST(Method5Extended, SinglePrecisionWhereItCarriesTheSum) {
  Method5Run run;
  int32_t flag = 1;
  run.call(flag, norm_for(q_sea_20_mhz, 1.2f * 2 * std::sqrt(y_20_km), y_20_km, y_20_km));
  EXPECT_FALSE(run.cache.extended_path);
}

}  // namespace
}  // namespace terra
