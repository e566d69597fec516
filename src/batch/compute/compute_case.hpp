#pragma once

#include <string>
#include <vector>

#include "batch/input/case_list.hpp"
#include "batch/output/output_rows.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

// What one case gives: its output lines (those not handed on in blocks),
// its messages for standard error (without the program's name), which
// follow its lines, and its exit status.
struct CaseOutcome {
  std::string rows;
  std::vector<std::string> messages;
  int status = exit_status::ok;
};

// The outcome of a case whose values cannot be read.
CaseOutcome refused_case(const CaseEntry& entry);

// Computes a case on the worker's engine: a value the engine refuses is
// reported where it was given; a case outside the stated range is computed
// with a warning; a fault ends the case with the rows before it. With
// take_block, the lines go to it in blocks as the rows are computed (see
// RowWriter); a refused case hands it nothing. With compute_beside, a
// long homogeneous case's rows are computed on this thread while a thread
// of their own writes them (see table_beside).
CaseOutcome compute_case(Engine& engine, const CaseRequest& spec, const OutputLayout& layout,
                         const TextSink& take_block = {}, bool compute_beside = false);

// Where the value that the engine's refusal names was given.
std::string refusal_origin(const CaseRequest& spec, const InvalidInput& refusal);

}  // namespace terra::batch
