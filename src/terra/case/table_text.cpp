#include "terra/table_text.hpp"

#include <initializer_list>

#include "terra/case/report_formats.hpp"
#include "terra/case/shortest_text.hpp"
#include "terra/case/table.hpp"
#include "terra/case/validation.hpp"
#include "terra/console/build_records.hpp"
#include "terra/numeric/fp_environment.hpp"

namespace terra {
namespace {

using console::Value;

// A value of the engine as the console holds it.
float held(double value) { return static_cast<float>(value); }

// Appends the records of one write of format, each as its line.
void append_lines(std::string& out, const console::Format& format, std::initializer_list<Value> values = {}) {
  std::string record;
  console::build_records(format, values, record, [&out](const std::string& shown) {
    out += console::record_text(shown);
    out += '\n';
  });
}

}  // namespace

void append_report_header(std::string& out, std::string_view case_id, const Case& c) {
  const ModelFloatingPoint model;
  const auto ipol = static_cast<int32_t>(c.polarisation);
  if (!valid_polarisation(ipol))
    throw InvalidInput("polarisation", "polarisation must be 1 (vertical) or 2 (horizontal), got " + shortest_text(ipol));
  // The case identifier is a field of 20 characters, as the dialog reads it.
  std::string id(case_id.substr(0, 20));
  id.resize(20, ' ');
  append_lines(out, report_header,
               {std::string_view(id), held(c.freq_mhz), pol_label[ipol - 1], held(c.erp_kw), held(c.sigma_sm),
                held(c.eps_r), held(c.k_factor), held(c.h_lower_m), held(c.h_upper_m)});
}

void append_column_header(std::string& out) { append_lines(out, column_header); }

void append_table_row(std::string& out, double d_km, std::optional<double> e_dbu, std::optional<double> tx_loss_db,
                      double fs_loss_db) {
  const ModelFloatingPoint model;
  if (e_dbu && tx_loss_db) {
    append_lines(out, table_row, {held(d_km), held(*e_dbu), held(*tx_loss_db), held(fs_loss_db)});
  } else {
    append_lines(out, table_row, {held(d_km), Value::unshowable(), Value::unshowable(), held(fs_loss_db)});
  }
}

}  // namespace terra
