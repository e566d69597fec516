#include "batch/output/table_records.hpp"

#include "batch/output/output_rows.hpp"
#include "terra/case/report_formats.hpp"
#include "terra/case/table.hpp"
#include "terra/console/build_records.hpp"

namespace terra::batch {
namespace {

using console::Value;

float held(double value) { return static_cast<float>(value); }

// Writes the records of one write of format, each as its line.
void write_records(std::string& out, std::string& record, const console::Format& format,
                   std::initializer_list<Value> values = {}) {
  console::build_records(format, values, record, [&out](const std::string& shown) {
    out += console::record_text(shown);
    out += '\n';
  });
}

}  // namespace

void append_table_header(std::string& out, std::string& record, const CaseRequest& spec) {
  const Case& c = spec.inputs;
  // The case identifier is a field of 20 characters, as the dialog reads it.
  std::string case_id = spec.label.substr(0, 20);
  case_id.resize(20, ' ');
  const PathSection ground = spec.path.empty() ? PathSection{c.sigma_sm, c.eps_r, 0} : spec.path.front();
  write_records(out, record, report_header,
                {std::string_view(case_id), held(c.freq_mhz), pol_label[static_cast<int>(c.polarisation) - 1],
                 held(c.erp_kw), held(ground.sigma_sm), held(ground.eps_r), held(c.k_factor), held(c.h_lower_m),
                 held(c.h_upper_m)});
  if (!spec.path.empty()) {
    const console::Format path_line{console::lit(" MIXED PATH, SECTIONS FROM THE TRANSMITTER IN KM: "),
                                    console::A(static_cast<int>(spec.path_text.size()))};
    write_records(out, record, path_line, {std::string_view(spec.path_text)});
  }
  write_records(out, record, column_header);
}

void append_table_row(std::string& out, std::string& record, const OutputRow& row) {
  for (const std::string& line : row.diagnostics) {
    out += line;
    out += '\n';
  }
  if (row.e_dbu && row.tx_loss_db) {
    write_records(out, record, table_row,
                  {held(row.d_km), held(*row.e_dbu), held(*row.tx_loss_db), held(row.fs_loss_db)});
  } else {
    write_records(out, record, table_row,
                  {held(row.d_km), Value::unshowable(), Value::unshowable(), held(row.fs_loss_db)});
  }
}

}  // namespace terra::batch
