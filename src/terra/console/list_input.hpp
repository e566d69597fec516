#pragma once

#include <cstdint>
#include <functional>
#include <optional>
#include <span>
#include <string>
#include <string_view>

#include "terra/numeric/real.hpp"

namespace terra::console {

// Outcome of a list-directed read.
enum class ReadOutcome { ok, error, end_of_input };

// A variable of a list-directed read: a real or a 32-bit integer.
struct ListTarget {
  Real* real = nullptr;
  int32_t* integer = nullptr;

  ListTarget(Real& r) : real(&r) {}
  ListTarget(int32_t& i) : integer(&i) {}
};

// Supplies the next input line without its line end (a CR before the LF is
// removed too), or nothing when the input has ended.
using LineSource = std::function<std::optional<std::string>()>;

// List-directed read of the targets from lines taken from next_line:
// separators, null values, "/", r*c and r*, integer and real forms with E and
// D exponents. A target assigned before an error or an end keeps its value;
// the rest of the last line read is discarded. Never fails on any input.
ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets);

}  // namespace terra::console
