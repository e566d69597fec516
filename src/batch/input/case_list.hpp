#pragma once

#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "batch/input/case_request.hpp"
#include "batch/input/command_line.hpp"

namespace terra::batch {

// A case to compute, or the messages of a case whose values cannot be read.
struct CaseEntry {
  std::optional<CaseRequest> spec;
  std::vector<std::string> errors;
};

// The case of the options: the start-up values changed by the options given.
CaseEntry options_case(const Command& command);

// Reads the text of one value into the member of the case or of its
// distance range that it gives; throws BadValue, leaving both unchanged.
using ValueReader = void (*)(std::string_view text, Case&, DistanceRange&);

// The cases of a CSV text (a UTF-8 byte-order mark at its start ignored), one
// for each line after the header (blank and # comment lines skipped), each
// line read into its case only when asked for, so that the threads that
// compute the cases read their lines too. A line's empty values take the base
// case's; a line of more or fewer values than the header is a bad line. A header that cannot be used gives its messages and no lines. The
// text must outlive the object.
class CaseLines {
 public:
  CaseLines(std::string_view text, std::string name, CaseRequest base);

  const std::vector<std::string>& header_errors() const { return header_errors_; }
  std::size_t size() const { return lines_.size(); }
  // The case of line i after the header; several threads may ask at once.
  CaseEntry entry(std::size_t i) const;

 private:
  struct Line {
    std::string_view text;  // without its line end
    int number;             // in the file, from 1
  };
  std::string name_;
  CaseRequest base_;
  std::vector<std::string> columns_;
  std::vector<ValueReader> readers_;  // of each column; none for the id
  std::vector<bool> ground_constant_;  // whether the column is sigma or eps
  std::size_t ground_column_ = 0;     // columns_.size() if there is none
  std::vector<Line> lines_;
  std::vector<std::string> header_errors_;
};

// The same cases, every line read at once.
struct CaseFile {
  std::vector<CaseEntry> entries;
  std::vector<std::string> header_errors;
};
CaseFile read_case_file(std::string_view text, const std::string& name, const CaseRequest& base);

// The column names a case file may have.
inline constexpr std::string_view case_columns =
    "id,freq,erp,pol,k,sigma,eps,ground,h_lower,h_upper,d_min,d_step,d_max";

}  // namespace terra::batch
