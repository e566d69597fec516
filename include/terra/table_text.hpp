#pragma once

// The console program's result table as text, for a program that shows the
// engine's tables as the console shows them. Each function appends its lines
// to out, each line as the console prints it (without the carriage-control
// column of its record) and ended by a line feed. As the engine's calls, each
// leaves the caller's floating-point environment as it found it, and the
// text does not depend on it.

#include <optional>
#include <string>
#include <string_view>

#include "terra/terra.hpp"

namespace terra {

// The report header of a table of case c: an empty line, the title with the
// case identifier (the first 20 bytes of case_id, padded with blanks), the
// frequency, polarisation and ERP, the ground constants and radius factor,
// the antenna heights, and an empty line; each value shown as held in single
// precision. Throws InvalidInput for a polarisation that is neither vertical
// nor horizontal.
void append_report_header(std::string& out, std::string_view case_id, const Case& c);

// The column headings over the rows.
void append_column_header(std::string& out);

// The row of one distance from the values of a Row: distance, field
// strength, transmission loss and free-space loss. A field strength or loss
// that is absent shows as the console shows a value it cannot print.
void append_table_row(std::string& out, double d_km, std::optional<double> e_dbu, std::optional<double> tx_loss_db,
                      double fs_loss_db);

}  // namespace terra
