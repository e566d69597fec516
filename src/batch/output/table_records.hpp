#pragma once

#include <string>

#include "batch/input/case_request.hpp"

namespace terra::batch {

struct OutputRow;

// One case as the console program shows its table, in two steps: the report
// header and the column header (a mixed path adds a line naming its
// sections), then each distance's diagnostic lines and its row. Lines end
// with a line feed.
void append_table_header(std::string& out, const CaseRequest& spec);
void append_table_row(std::string& out, const OutputRow& row);

}  // namespace terra::batch
