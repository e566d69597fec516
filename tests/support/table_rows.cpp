#include "support/table_rows.hpp"

#include <sstream>

namespace terra::testing {

std::vector<PrintedRow> table_rows(const std::string& transcript) {
  std::vector<PrintedRow> rows;
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PrintedRow row;
    std::string rest;
    if (fields >> row.d_km >> row.e_dbu >> row.tx_loss_db >> row.fs_loss_db && !(fields >> rest) &&
        row.d_km.find_first_not_of("0123456789.") == std::string::npos) {
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace terra::testing
