#include "batch/input/case_request.hpp"

namespace terra::batch {

bool GivenValue::sets(std::string_view file_column) const {
  std::string_view given = name;
  if (given.starts_with("--")) given.remove_prefix(2);
  if (given == "heights") return file_column == "h_lower" || file_column == "h_upper";
  if (given == "dist") return file_column == "d_min" || file_column == "d_step" || file_column == "d_max";
  if (given == "ground") return file_column == "sigma" || file_column == "eps";
  return given == file_column;
}

std::string CaseRequest::where(const GivenValue& value) const {
  if (value.column == 0) return value.name;
  return origin + ", column " + std::to_string(value.column) + " (" + value.name + ")";
}

}  // namespace terra::batch
