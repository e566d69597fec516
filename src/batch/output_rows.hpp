#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "batch/case_request.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

enum class OutputFormat { csv, jsonl, table };

// What is written of each row; the options choose it once for the run.
struct OutputLayout {
  OutputFormat format = OutputFormat::csv;
  bool inputs = false;  // the case's input columns after the case column
  // How the tables are computed; exact rows add the columns representation,
  // error_estimate and within_domain after method.
  Accuracy accuracy = Accuracy::specified;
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

// Appends the lines of one case's rows to out, a row at a time, so that the
// rows are held only as text: the console table's header records when made,
// then a line (or the table's lines) for each row, then, at finish, the
// end_lines, the console lines written after the last row (a stop's, or a
// note that ends the table), which only the console table shows: the other
// formats report them on standard error.
class RowWriter {
 public:
  // rows is the number of rows to come, for which out reserves room once the
  // first is written; the console table's header records are written here.
  RowWriter(std::string& out, const OutputLayout& layout, const CaseRequest& spec, std::size_t rows);
  void write(const OutputRow& row);
  void finish(std::span<const std::string> end_lines);

 private:
  std::string& out_;
  const OutputLayout& layout_;
  const CaseRequest& spec_;
  std::vector<const Column*> columns_;
  std::size_t rows_to_come_;  // until the first row is written
  std::string record_;  // the console table's record buffer
};

}  // namespace terra::batch
