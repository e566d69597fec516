#pragma once

#include <memory>
#include <string>
#include <vector>

#include "terra/case/run.hpp"
#include "terra/numeric/complex.hpp"

namespace terra::testing {

// One row of tests/data/reference_w.csv: a case as typed at the dialog and
// its high-precision W with the printed quantities derived from it.
struct ReferenceCase {
  // The inputs as typed (the strings of the file, read by the dialog).
  std::string freq_mhz, erp_kw, ipol, k_factor, sigma_sm, eps_r, h_lower_m, h_upper_m, d_km;
  double w_re, w_im, db_atten, e_dbu, tx_loss, fs_loss;

  // A short name for failure messages.
  std::string name() const;
};

// All rows of a reference file of tests/data (reference_w.csv by default,
// horizon_w.csv for the band of heavy cancellation beyond the horizon of high
// antennas); fails the calling test on a malformed row or a row count other
// than expected_rows.
std::vector<ReferenceCase> load_reference_cases(const std::string& file = "reference_w.csv",
                                                std::size_t expected_rows = 158);

// The run state of a reference case after its dialog, with its distance as
// the current one and the normalised distance formed, as the main loop leaves
// them before it selects a method.
std::unique_ptr<Run> reference_run(const ReferenceCase& reference);

// What the program computes for a reference case's distance as the first
// distance of a table of one row.
struct DistanceResult {
  int method_code;
  Complex w;
  bool extended_path;  // method 2, 5 or 6 recomputed the distance in extended precision
  std::string console_output;  // everything the run wrote, dialog included
};
DistanceResult compute_reference_case(const ReferenceCase& reference);

}  // namespace terra::testing
