/*
 * Splits captured output into lines and picks out the table rows by their shape alone.
 */
#include "support/table_rows.hpp"

#include <sstream>

namespace terra::testing {

std::vector<std::string> screen_lines(const std::string& out) {
  std::vector<std::string> lines;
  std::size_t start = 0;
  // "a\r\nb" gives "a" and "b"; output that ends in CR LF gives a last empty line.
  for (std::size_t end; (end = out.find("\r\n", start)) != std::string::npos; start = end + 2) {
    lines.push_back(out.substr(start, end - start));
  }
  lines.push_back(out.substr(start));
  return lines;
}

std::vector<PrintedRow> table_rows(const std::string& transcript) {
  std::vector<PrintedRow> rows;
  std::istringstream lines(transcript);
  std::string line;
  while (std::getline(lines, line)) {
    std::istringstream fields(line);
    PrintedRow row;
    std::string rest;
    // The fifth read must fail, though a trailing CR counts as blank and does no harm.
    if (fields >> row.d_km >> row.e_dbu >> row.tx_loss_db >> row.fs_loss_db && !(fields >> rest) &&
        row.d_km.find_first_not_of("0123456789.") == std::string::npos) {
      rows.push_back(row);
    }
  }
  return rows;
}

}  // namespace terra::testing
