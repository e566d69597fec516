#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "terra/mixed_path.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

// One value given for a case (an option or a column of a line), kept so that
// a value the engine refuses can be traced to where it was given.
struct GivenValue {
  std::string name;  // the option ("--freq", "--heights") or the file column ("freq")
  int column = 0;    // the column's number on its line, from 1; 0 for an option

  // Whether it sets the value of this file column ("freq", "sigma", "d_min", ...).
  bool sets(std::string_view file_column) const;
};

// One case to compute: the engine's inputs and where they came from.
struct CaseRequest {
  std::string label;   // the output's case column: the identifier (well-formed UTF-8), or the line number
  std::string origin;  // for messages: "the options" or "cases.csv line 3"
  Case inputs;
  DistanceRange range;
  std::vector<PathSection> path;  // empty for a homogeneous ground
  std::string path_text;          // the path as given
  std::vector<GivenValue> given;  // in the order given

  // Where a value was given: the option, or "cases.csv line 3, column 2 (freq)".
  std::string where(const GivenValue& value) const;
};

}  // namespace terra::batch
