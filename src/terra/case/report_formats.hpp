#pragma once

#include <array>
#include <string_view>

#include "terra/console/format.hpp"

namespace terra {

// The header records of a result table, shared by the dialog and the batch
// command's console-table output (the row is table_row of table.hpp).

// Report header: case identifier, frequency, polarisation label, ERP,
// conductivity, permittivity, radius factor, lower and higher antenna heights.
extern const console::Format report_header;
extern const console::Format column_header;

// The report header's polarisation word, indexed by ipol - 1.
inline constexpr std::array<std::string_view, 2> pol_label{" VERTICAL ", "HORIZONTAL"};

}  // namespace terra
