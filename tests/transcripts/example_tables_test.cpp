#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "support/scripted_run.hpp"
#include "support/table_rows.hpp"

namespace terra {
namespace {

// Antennas at 10 m and 100 m at 30 MHz, horizontal, k = 4/3 over 0.01 S/m,
// permittivity 10, from 1 to 60 km (methods 2, 3 and then 5): the table is
// complete, and at 30 km the printed columns are those of the high-precision
// reference W (tests/data/reference_w.csv: e = 44.8323482627 dBu, transmission
// loss 120.680076832 dB, free-space loss 91.5348501888 dB) to half a unit of
// the printed digit plus 0.01 dB for the residue series' truncation at 0.001.
TEST(ExampleTables, LowAntennasAtThirtyMegahertz) {
  const auto transcript =
      testing::run_whole_program("LOS\n30\n/\n2\n1.3333333333333333\n0.01\n10\n10\n100\n1,1,60\n3\n");
  EXPECT_EQ(transcript.status, 0);
  const auto rows = testing::table_rows(transcript.output);
  ASSERT_EQ(rows.size(), 60u) << transcript.output;
  for (std::size_t i = 0; i < rows.size(); ++i) {
    EXPECT_EQ(std::stod(rows[i].d_km), static_cast<double>(i + 1)) << rows[i].d_km;
  }
  const testing::PrintedRow& at_30 = rows[29];
  EXPECT_NEAR(at_30.e_dbu, 44.8323482627, 0.05 + 0.01);
  EXPECT_NEAR(at_30.tx_loss_db, 120.680076832, 0.05 + 0.01);
  EXPECT_NEAR(at_30.fs_loss_db, 91.5348501888, 0.005 + 1e-4);
}

}  // namespace
}  // namespace terra
