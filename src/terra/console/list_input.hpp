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

// The input of a read, one character at a time.
class CharacterSource {
 public:
  // What next() gives besides a character (0 to 255).
  static constexpr int end_of_line = -1;
  static constexpr int end_of_input = -2;

  // The next character, end_of_line where a line ends, or end_of_input once the
  // input has ended.
  virtual int next() = 0;

 protected:
  ~CharacterSource() = default;
};

// A value token longer than this is a read error. Memory stays bounded by it
// whatever the input; blanks, null values and the discarded rest of a line
// are never held, so a line of any length reads as it would in a short one.
inline constexpr std::size_t max_token_length = std::size_t{1} << 22;

// List-directed read of the targets, taking the characters as they come.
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
ReadOutcome read_list(CharacterSource& input, std::span<const ListTarget> targets);

// Supplies the next input line without its line end, or nothing when the
// input has ended.
using LineSource = std::function<std::optional<std::string>()>;

// The same read from whole lines, taken from next_line as the read needs them.
ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets);

}  // namespace terra::console
