#pragma once

#include <complex>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/case_request.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

enum class OutputFormat { csv, jsonl, table };

// What is written of each row; the options choose it once for the run.
struct OutputLayout {
  OutputFormat format = OutputFormat::csv;
  bool inputs = false;  // the case's input columns after the case column
  // How the tables are computed; exact rows add the columns representation,
  // error_estimate and within_domain after method.
  Accuracy accuracy = Accuracy::standard;
};

// One distance as written: a homogeneous row, or a mixed-path row, whose W
// and method exist only along its first section. It views the diagnostics
// of the row it is made from.
struct OutputRow {
  double d_km = 0;
  std::optional<double> e_dbu, tx_loss_db;
  double fs_loss_db = 0;
  std::optional<double> db_atten;
  std::optional<std::complex<double>> w;
  std::optional<Method> method;
  std::span<const std::string> diagnostics;
  std::optional<ExactEstimate> exact;
};
OutputRow output_row(const Row& row);
OutputRow output_row(const MixedPathRow& row);

// The first line of the output (the CSV header), empty for the other formats.
std::string output_header(const OutputLayout& layout);

struct Column;

// Receives output text in order, a block at a time.
using TextSink = std::function<void(std::string_view)>;

// Appends the lines of one case's rows to out, a row at a time, so that the
// rows are held only as text: the console table's header records when made,
// then a line (or the table's lines) for each row, then, at finish, the
// end_lines, the console lines written after the last row (a stop's, or a
// note that ends the table), which only the console table shows: the other
// formats report them on standard error.
class RowWriter {
 public:
  // Without take_block, out gathers the case's whole text. With it, out is
  // handed to take_block and emptied whenever it holds a block (64 KiB) or
  // more, so that a long table is never held whole; out keeps the rest.
  RowWriter(std::string& out, const OutputLayout& layout, const CaseRequest& spec, TextSink take_block = {});
  void write(const OutputRow& row);
  void finish(std::span<const std::string> end_lines);

 private:
  std::string& out_;
  const OutputLayout& layout_;
  const CaseRequest& spec_;
  std::span<const Column> columns() const;
  // The row's own values: a run of the columns' table, the same for every case.
  const Column* columns_;
  std::size_t column_count_;
  std::string line_start_[2];           // the case's cells, for a row not exact and exact
  std::vector<std::string> json_keys_;  // of columns_
  TextSink take_block_;
};

}  // namespace terra::batch
