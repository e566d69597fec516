#include "batch/output/table_records.hpp"

#include "batch/output/output_rows.hpp"
#include "terra/table_text.hpp"

namespace terra::batch {

void append_table_header(std::string& out, const CaseRequest& spec) {
  // A mixed path shows the ground of its first section.
  Case shown = spec.inputs;
  if (!spec.path.empty()) {
    shown.sigma_sm = spec.path.front().sigma_sm;
    shown.eps_r = spec.path.front().eps_r;
  }
  append_report_header(out, spec.label, shown);
  if (!spec.path.empty()) {
    out += "MIXED PATH, SECTIONS FROM THE TRANSMITTER IN KM: ";
    out += spec.path_text;
    out += '\n';
  }
  append_column_header(out);
}

void append_table_row(std::string& out, const OutputRow& row) {
  for (const std::string& line : row.diagnostics) {
    out += line;
    out += '\n';
  }
  terra::append_table_row(out, row.d_km, row.e_dbu, row.tx_loss_db, row.fs_loss_db);
}

}  // namespace terra::batch
