#include "batch/output/output_rows.hpp"

#include <algorithm>
#include <charconv>
#include <cstdio>
#include <cstring>

#include "batch/input/csv.hpp"
#include "batch/output/number_text.hpp"
#include "batch/output/output_file.hpp"
#include "batch/output/table_records.hpp"
#include "batch/output/utf8_text.hpp"
#include "batch/input/values.hpp"
#include "terra/polarisation_names.hpp"

namespace terra::batch {
namespace {

// A JSON string: a quote and a backslash escaped, a control character as a
// \u escape, an ill-formed UTF-8 sequence as U+FFFD.
void append_json_string(std::string& out, std::string_view text) {
  out += '"';
  while (!text.empty()) {
    const Utf8Character c = first_character(text);
    if (c.code_point == '"' || c.code_point == '\\') {
      out += '\\';
      out += static_cast<char>(c.code_point);
    } else if (is_control(c.code_point)) {
      char escape[8];
      std::snprintf(escape, sizeof escape, "\\u%04x", static_cast<unsigned>(c.code_point));
      out += escape;
    } else {
      out += c.well_formed ? text.substr(0, c.bytes) : replacement_character;
    }
    text.remove_prefix(c.bytes);
  }
  out += '"';
}

}  // namespace

// Writes the cells of a line in its format: an absent value is empty (CSV)
// or null (JSON), a text is quoted as the format needs. A number of an
// exact row is a double, of any other row a stored float.
class RowCells {
 public:
  RowCells(std::string& out, OutputFormat format, bool exact) : out_(out), format_(format), exact_(exact) {}

  void number(double value) { exact_ ? append_shortest_double(out_, value) : append_shortest(out_, value); }
  void number(const std::optional<double>& value) { value ? number(*value) : absent(); }
  void integer(int value) {
    char text[16];
    out_.append(text, std::to_chars(text, text + sizeof text, value).ptr);
  }
  void text(std::string_view text) {
    if (format_ == OutputFormat::jsonl) append_json_string(out_, text);
    else if (!text.empty()) append_csv_field(out_, text);
  }
  void absent() {
    if (format_ == OutputFormat::jsonl) out_ += "null";
  }

 private:
  std::string& out_;
  OutputFormat format_;
  bool exact_;
};

struct Column {
  std::string_view name;
  void (*write)(RowCells&, const CaseRequest&, const OutputRow&);
};

namespace {

std::string joined(std::span<const std::string> lines) {
  std::string text;
  for (const std::string& line : lines) {
    if (trim(line).empty()) continue;
    if (!text.empty()) text += "; ";
    text += trim(line);
  }
  return text;
}

// The representation that served an exact row, which its method names.
std::string_view representation_name(Method method) {
  return method == Method::residue_series ? "residue_series" : "contour_integral";
}

// The case column, then the case's inputs as the engine holds them (a mixed
// path gives its sections in place of one ground).
const Column case_columns_all[] = {
    {"case", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.text(s.label); }},
    {"freq", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.number(s.inputs.freq_mhz); }},
    {"erp", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.number(s.inputs.erp_kw); }},
    {"pol", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.text(polarisation_name(s.inputs.polarisation)); }},
    {"k", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.number(s.inputs.k_factor); }},
    {"sigma",
     [](RowCells& c, const CaseRequest& s, const OutputRow&) { s.path.empty() ? c.number(s.inputs.sigma_sm) : c.absent(); }},
    {"eps", [](RowCells& c, const CaseRequest& s, const OutputRow&) { s.path.empty() ? c.number(s.inputs.eps_r) : c.absent(); }},
    {"h_lower", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.number(s.inputs.h_lower_m); }},
    {"h_upper", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.number(s.inputs.h_upper_m); }},
    {"path", [](RowCells& c, const CaseRequest& s, const OutputRow&) { c.text(s.path_text); }},
};

// The columns of each row's own values, then those an exact row adds.
const Column value_columns_all[] = {
    {"d_km", [](RowCells& c, const CaseRequest&, const OutputRow& r) { c.number(r.d_km); }},
    {"e_dbu", [](RowCells& c, const CaseRequest&, const OutputRow& r) { c.number(r.e_dbu); }},
    {"tx_loss_db", [](RowCells& c, const CaseRequest&, const OutputRow& r) { c.number(r.tx_loss_db); }},
    {"fs_loss_db", [](RowCells& c, const CaseRequest&, const OutputRow& r) { c.number(r.fs_loss_db); }},
    {"db_atten", [](RowCells& c, const CaseRequest&, const OutputRow& r) { c.number(r.db_atten); }},
    {"w_re", [](RowCells& c, const CaseRequest&, const OutputRow& r) { r.w ? c.number(r.w->real()) : c.absent(); }},
    {"w_im", [](RowCells& c, const CaseRequest&, const OutputRow& r) { r.w ? c.number(r.w->imag()) : c.absent(); }},
    {"method",
     [](RowCells& c, const CaseRequest&, const OutputRow& r) { r.method ? c.integer(static_cast<int>(*r.method)) : c.absent(); }},
    {"note",
     [](RowCells& c, const CaseRequest&, const OutputRow& r) {
       r.diagnostics.empty() ? c.text({}) : c.text(joined(r.diagnostics));
     }},
    {"representation",
     [](RowCells& c, const CaseRequest&, const OutputRow& r) {
       r.exact && r.method ? c.text(representation_name(*r.method)) : c.absent();
     }},
    {"error_estimate",
     [](RowCells& c, const CaseRequest&, const OutputRow& r) { r.exact ? c.number(r.exact->relative_error) : c.absent(); }},
    {"within_domain",
     [](RowCells& c, const CaseRequest&, const OutputRow& r) { r.exact ? c.integer(int{r.exact->within_domain}) : c.absent(); }},
};

constexpr std::size_t row_column_count = 9;  // those of every row, before the exact ones

// The columns of the case, the same on each of its rows.
std::span<const Column> case_columns(const OutputLayout& layout) {
  return std::span(case_columns_all).first(layout.inputs ? std::size(case_columns_all) : 1);
}

// The columns of each row's own values.
std::span<const Column> row_value_columns(const OutputLayout& layout) {
  return std::span(value_columns_all)
      .first(layout.accuracy == Accuracy::exact ? std::size(value_columns_all) : row_column_count);
}

std::string json_key(std::string_view name) {
  std::string key;
  append_json_string(key, name);
  return key + ':';
}

}  // namespace

OutputRow output_row(const Row& row) {
  return {row.d_km,   row.e_dbu,  row.tx_loss_db,  row.fs_loss_db, row.db_atten,
          row.w,      row.method, row.diagnostics, row.exact};
}

OutputRow output_row(const MixedPathRow& row) {
  return {row.d_km, row.e_dbu, row.tx_loss_db, row.fs_loss_db, row.db_atten, row.w, row.method, row.diagnostics, row.exact};
}

std::string output_header(const OutputLayout& layout) {
  if (layout.format != OutputFormat::csv) return {};
  std::string header;
  for (const auto& chosen : {case_columns(layout), row_value_columns(layout)}) {
    for (const Column& column : chosen) {
      if (!header.empty()) header += ',';
      header += column.name;
    }
  }
  return header + "\n";
}

RowWriter::RowWriter(std::string& out, const OutputLayout& layout, const CaseRequest& spec, TextSink take_block)
    : out_(out), layout_(layout), spec_(spec),
      columns_(row_value_columns(layout).data()), column_count_(row_value_columns(layout).size()),
      take_block_(std::move(take_block)) {
  // A block and a long row's room beyond it, so that a streamed table never
  // grows its text.
  if (take_block_) out_.reserve(output_block_size + 4096);
  if (layout.format == OutputFormat::table) {
    append_table_header(out_, spec_);
    return;
  }
  // The case's cells, written once, each row's line to start with them.
  for (const bool exact : {false, true}) {
    std::string& start = line_start_[exact];
    RowCells cells(start, layout.format, exact);
    if (layout.format == OutputFormat::jsonl) start += '{';
    for (const Column& column : case_columns(layout)) {
      if (layout.format == OutputFormat::jsonl) start += json_key(column.name);
      column.write(cells, spec_, OutputRow{});
      start += ',';
    }
  }
  if (layout.format == OutputFormat::jsonl)
    for (const Column& column : columns()) json_keys_.push_back(json_key(column.name));
}

void RowWriter::write(const OutputRow& row) {
  if (layout_.format == OutputFormat::table) {
    append_table_row(out_, row);
  } else {
    const bool exact = row.exact.has_value();
    const bool jsonl = layout_.format == OutputFormat::jsonl;
    RowCells cells(out_, layout_.format, exact);
    out_ += line_start_[exact];
    for (std::size_t i = 0; i < column_count_; ++i) {
      if (i > 0) out_ += ',';
      if (jsonl) out_ += json_keys_[i];
      columns_[i].write(cells, spec_, row);
    }
    out_ += jsonl ? "}\n" : "\n";
  }
  if (take_block_ && out_.size() >= output_block_size) {
    take_block_(out_);
    out_.clear();
  }
}

std::span<const Column> RowWriter::columns() const { return {columns_, column_count_}; }

void RowWriter::finish(std::span<const std::string> end_lines) {
  if (layout_.format != OutputFormat::table) return;
  for (const std::string& line : end_lines) {
    out_ += line;
    out_ += '\n';
  }
}

}  // namespace terra::batch
