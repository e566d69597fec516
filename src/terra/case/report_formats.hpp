#pragma once

#include <array>
#include <string_view>

#include "terra/console/format.hpp"

namespace terra {

// The records of a result table, shared by the console program and the
// batch command's console-table output.

// Report header: case identifier, frequency, polarisation label, ERP,
// conductivity, permittivity, radius factor, lower and higher antenna heights.
extern const console::Format report_header;
extern const console::Format column_header;
// A row: distance, field strength, transmission loss, free-space loss.
extern const console::Format row_record;

// The report header's polarisation word, indexed by ipol - 1.
inline constexpr std::array<std::string_view, 2> pol_label{" VERTICAL ", "HORIZONTAL"};

}  // namespace terra
