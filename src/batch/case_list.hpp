#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/case_request.hpp"
#include "batch/command_line.hpp"

namespace terra::batch {

// A case to compute, or the messages of a case whose values cannot be read.
struct CaseEntry {
  std::optional<CaseRequest> spec;
  std::vector<std::string> errors;
};

// The case of the options: the start-up values changed by the options given.
CaseEntry options_case(const Command& command);

// The cases of a CSV text (a UTF-8 byte-order mark at its start ignored), one
// entry for each line after the header (blank lines skipped). A line's empty or missing values take the base case's. A
// header that cannot be used gives its messages and no entries.
struct CaseFile {
  std::vector<CaseEntry> entries;
  std::vector<std::string> header_errors;
};
CaseFile read_case_file(std::string_view text, const std::string& name, const CaseRequest& base);

// The column names a case file may have.
inline constexpr std::string_view case_columns =
    "id,freq,erp,pol,k,sigma,eps,ground,h_lower,h_upper,d_min,d_step,d_max";

}  // namespace terra::batch
