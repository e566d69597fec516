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

// List-directed read of the targets from lines taken from next_line.
// Separators are a comma with optional blanks around it, blanks (a tab is a
// blank) or a line end; blank and empty lines before a value are skipped.
// A comma where a value could start (at the start of the answer, or after
// another comma) is a null value: its variable keeps its value. "/" ends
// the read. r*c gives r copies of c, r* r null values (r >= 1). A real takes
// the integer and real forms with E or D exponents, an integer only the
// integer form. The read ends with:
//   ok            every variable had its turn, or a "/" came first;
//   error         a token that is not a value of its variable's kind;
//   end_of_input  the lines ran out first.
// A variable assigned before an error or an end keeps its new value, and the
// rest of the last line read is discarded. Any input (long lines, NUL bytes,
// binary text, huge repeat counts) is handled in time linear in its length.
ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets);

}  // namespace terra::console
