#pragma once

#include <span>
#include <string>

#include "batch/case_spec.hpp"

namespace terra::batch {

struct OutputRow;

// One case as the console program shows its table: the report header, the
// column header, then each distance's diagnostic lines and its row, then the
// lines written after the last row; a mixed path adds a line naming its
// sections. Lines end with a line feed.
void append_table_records(std::string& out, const CaseSpec& spec, std::span<const OutputRow> rows,
                          std::span<const std::string> end_lines);

}  // namespace terra::batch
