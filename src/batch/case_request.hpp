#pragma once

#include <functional>
#include <string>
#include <vector>

#include "terra/mixed_path.hpp"
#include "terra/terra.hpp"

namespace terra::batch {

// One value given for a case (an option or a column of a line), kept so that
// a value the engine refuses can be traced to where it was given.
struct GivenValue {
  std::string where;  // "--freq", "cases.csv line 3, column 2 (freq)"
  std::vector<std::string> sets;  // the file columns whose values it sets: "freq", "sigma", "d_min", ...
  std::function<void(Case&, DistanceRange&)> apply;
};

// One case to compute: the engine's inputs and where they came from.
struct CaseRequest {
  std::string label;   // the output's case column: the identifier, or the line number
  std::string origin;  // for messages: "the options" or "cases.csv line 3"
  Case inputs;
  DistanceRange range;
  std::vector<PathSection> path;  // empty for a homogeneous ground
  std::string path_text;          // the path as given
  std::vector<GivenValue> given;  // in the order given
};

}  // namespace terra::batch
