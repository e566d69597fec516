#include "terra/console/list_input.hpp"

#include <algorithm>

#include "terra/console/list_values.hpp"

namespace terra::console {
namespace {

bool is_blank(char c) { return c == ' ' || c == '\t'; }
bool ends_token(char c) { return is_blank(c) || c == ',' || c == '/'; }

// What a read has taken so far: the next variable, and whether a comma would
// end the separator after a value (after_value) or stand for a null value.
struct ReadState {
  std::span<const ListTarget> targets;
  std::size_t next = 0;
  bool after_value = false;

  bool complete() const { return next == targets.size(); }
  std::size_t remaining() const { return targets.size() - next; }
};

// Assigns value, the text of one value, to the next `count` variables. The
// text is converted once for each kind of variable it meets.
bool assign_copies(ReadState& state, std::string_view value, std::size_t count) {
  std::optional<float> as_real;
  std::optional<int32_t> as_integer;
  bool real_tried = false;
  bool integer_tried = false;
  for (std::size_t i = 0; i < count; ++i) {
    const ListTarget& target = state.targets[state.next];
    if (target.real != nullptr) {
      if (!real_tried) as_real = parse_real(value);
      real_tried = true;
      if (!as_real) return false;
      *target.real = *as_real;
    } else {
      if (!integer_tried) as_integer = parse_integer(value);
      integer_tried = true;
      if (!as_integer) return false;
      *target.integer = *as_integer;
    }
    ++state.next;
  }
  return true;
}

// One value token: c, r*c or r* (r null values).
bool take_token(ReadState& state, std::string_view token) {
  state.after_value = true;
  const std::size_t star = token.find('*');
  if (star == std::string_view::npos) return assign_copies(state, token, 1);
  const std::optional<int32_t> repeat = parse_repeat_count(token.substr(0, star));
  if (!repeat) return false;
  const std::size_t count = std::min(static_cast<std::size_t>(*repeat), state.remaining());
  const std::string_view value = token.substr(star + 1);
  if (value.empty()) {
    state.next += count;
    return true;
  }
  return assign_copies(state, value, count);
}

enum class LineEnd { more, done, error };

// Takes the values of one line until the read is complete, a "/" ends it or
// the line runs out; the rest of the line is then discarded.
LineEnd take_line(ReadState& state, std::string_view line) {
  std::size_t pos = 0;
  while (!state.complete()) {
    while (pos < line.size() && is_blank(line[pos])) ++pos;
    if (pos == line.size()) return LineEnd::more;
    const char c = line[pos];
    if (c == '/') return LineEnd::done;
    if (c == ',') {
      ++pos;
      // The first comma after a value ends its separator; any other is a null value.
      if (state.after_value) {
        state.after_value = false;
      } else {
        ++state.next;
      }
      continue;
    }
    const std::size_t start = pos;
    while (pos < line.size() && !ends_token(line[pos])) ++pos;
    if (!take_token(state, line.substr(start, pos - start))) return LineEnd::error;
  }
  return LineEnd::done;
}

}  // namespace

ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets) {
  ReadState state{targets};
  while (!state.complete()) {
    const std::optional<std::string> line = next_line();
    if (!line) return ReadOutcome::end_of_input;
    switch (take_line(state, *line)) {
      case LineEnd::more: break;
      case LineEnd::done: return ReadOutcome::ok;
      case LineEnd::error: return ReadOutcome::error;
    }
  }
  return ReadOutcome::ok;
}

}  // namespace terra::console
