#include "batch/output/table_records.hpp"

#include <algorithm>

#include "batch/output/output_rows.hpp"
#include "batch/output/utf8_text.hpp"
#include "terra/table_text.hpp"

namespace terra::batch {
namespace {

// The identifier as the table's field of 20 bytes holds it: its visible
// text, cut after the last whole character that fits.
std::string table_identifier(std::string_view label) {
  constexpr std::size_t field_bytes = 20;
  std::string shown = visible(label);
  std::size_t cut = std::min(shown.size(), field_bytes);
  if (cut < shown.size())
    while (cut > 0 && (static_cast<unsigned char>(shown[cut]) & 0xC0) == 0x80) --cut;
  shown.resize(cut);
  return shown;
}

}  // namespace

void append_table_header(std::string& out, const CaseRequest& spec) {
  // A mixed path shows the ground of its first section.
  Case shown = spec.inputs;
  if (!spec.path.empty()) {
    shown.sigma_sm = spec.path.front().sigma_sm;
    shown.eps_r = spec.path.front().eps_r;
  }
  append_report_header(out, table_identifier(spec.label), shown);
  if (!spec.path.empty()) {
    out += "MIXED PATH, SECTIONS FROM THE TRANSMITTER IN KM: ";
    append_visible(out, spec.path_text);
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
