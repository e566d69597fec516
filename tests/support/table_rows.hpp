#pragma once

#include <string>
#include <vector>

namespace terra::testing {

// One printed row of a result table: the distance as printed and the three
// computed columns.
struct PrintedRow {
  std::string d_km;
  double e_dbu, tx_loss_db, fs_loss_db;
};

// The screen lines of an output (CR LF line ends); the text after the last
// line end is the last line.
std::vector<std::string> screen_lines(const std::string& out);

// The table rows of a transcript: the lines of exactly four numbers.
std::vector<PrintedRow> table_rows(const std::string& transcript);

}  // namespace terra::testing
