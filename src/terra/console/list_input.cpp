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

// Reads into token the characters of one value token, from c on, up to the
// separator or line end that ends it (left in c). False if the token is too
// long to hold.
bool read_token(CharacterSource& input, int& c, std::string& token) {
  token.clear();
  bool too_long = false;
  for (; c >= 0 && !ends_token(static_cast<char>(c)); c = input.next()) {
    if (token.size() < max_token_length) {
      token.push_back(static_cast<char>(c));
    } else {
      too_long = true;
    }
  }
  return !too_long;
}

// Discards the rest of the line that c belongs to.
void discard_line(CharacterSource& input, int c) {
  while (c >= 0) c = input.next();
}

// Reads lines from a line source as characters: each line, then its line end.
class LineCharacters final : public CharacterSource {
 public:
  explicit LineCharacters(const LineSource& next_line) : next_line_(next_line) {}

  int next() override {
    if (!line_) {
      line_ = next_line_();
      pos_ = 0;
      if (!line_) return end_of_input;
    }
    if (pos_ < line_->size()) return static_cast<unsigned char>((*line_)[pos_++]);
    line_.reset();
    return end_of_line;
  }

 private:
  const LineSource& next_line_;
  std::optional<std::string> line_;
  std::size_t pos_ = 0;
};

}  // namespace

ReadOutcome read_list(CharacterSource& input, std::span<const ListTarget> targets) {
  ReadState state{targets};
  std::string token;
  int c = input.next();
  while (!state.complete()) {
    if (c == CharacterSource::end_of_input) return ReadOutcome::end_of_input;
    if (c == CharacterSource::end_of_line || is_blank(static_cast<char>(c))) {
      c = input.next();
      continue;
    }
    if (c == '/') break;
    if (c == ',') {
      // The first comma after a value ends its separator; any other is a null value.
      if (state.after_value) {
        state.after_value = false;
      } else {
        ++state.next;
      }
      c = input.next();
      continue;
    }
    if (!read_token(input, c, token) || !take_token(state, token)) {
      discard_line(input, c);
      return ReadOutcome::error;
    }
  }
  discard_line(input, c);
  return ReadOutcome::ok;
}

ReadOutcome read_list(const LineSource& next_line, std::span<const ListTarget> targets) {
  LineCharacters input(next_line);
  return read_list(input, targets);
}

}  // namespace terra::console
