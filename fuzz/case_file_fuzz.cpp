// Fuzz target: terra-batch's reading of a case file and of list values.
// The input is the file's text. Checked, beyond the sanitizers: each line
// after the header gives a case or messages, never both nor neither; a case
// holds only finite values in the single-precision range; every identifier
// is well-formed UTF-8, and written as a CSV field reads back as its visible
// text; the list values of each line
// (heights, distances, a path) are read or refused, never crash.
#include <cmath>
#include <cstdint>
#include <limits>
#include <string>
#include <string_view>

#include "batch/input/case_list.hpp"
#include "batch/input/csv.hpp"
#include "batch/input/values.hpp"
#include "batch/output/utf8_text.hpp"

using namespace terra;
using namespace terra::batch;

namespace {

void require(bool condition) {
  if (!condition) __builtin_trap();
}

bool in_single_range(double value) { return std::fabs(value) <= std::numeric_limits<float>::max(); }

void read_list_values(std::string_view line) {
  try {
    parse_heights(line);
  } catch (const BadValue&) {
  }
  try {
    const DistanceRange range = parse_distances(line, 10);
    require(in_single_range(range.first_km) && in_single_range(range.step_km) && in_single_range(range.last_km));
  } catch (const BadValue&) {
  }
  try {
    for (const PathSection& section : parse_path(line)) require(in_single_range(section.length_km));
  } catch (const BadValue&) {
  }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  const std::string_view text(reinterpret_cast<const char*>(data), size);
  const CaseEntry base = options_case(Command{});
  require(base.spec.has_value());
  const CaseFile file = read_case_file(text, "fuzz", *base.spec);
  if (!file.header_errors.empty()) require(file.entries.empty());
  for (const CaseEntry& entry : file.entries) {
    require(entry.spec.has_value() != !entry.errors.empty());
    if (!entry.spec) continue;
    const Case& c = entry.spec->inputs;
    for (const double value : {c.freq_mhz, c.erp_kw, c.k_factor, c.sigma_sm, c.eps_r, c.h_lower_m, c.h_upper_m})
      require(in_single_range(value));
    const std::string& label = entry.spec->label;
    require(well_formed_utf8(label) == label);
    const std::vector<std::string> back = split_csv_line(csv_field(label));
    require(back.size() == 1 && back[0] == visible(label));
  }
  for (std::size_t start = 0; start < text.size();) {
    const std::size_t end = std::min(text.find('\n', start), text.size());
    read_list_values(text.substr(start, end - start));
    start = end + 1;
  }
  return 0;
}
