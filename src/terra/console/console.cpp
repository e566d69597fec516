#include "terra/console/console.hpp"

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <istream>
#include <new>
#include <ostream>
#include <system_error>

#include "terra/console/build_records.hpp"
#include "terra/console/text_field.hpp"
#include "terra/numeric/fault.hpp"

namespace terra::console {
namespace {

constexpr std::string_view line_end = "\r\n";

// What the "1" control character writes: a new page on the devices it was
// made for, an empty line and a form feed on a screen.
constexpr std::string_view new_page = "\r\n\f\b \r";

// Output is handed to the stream in blocks of about this size, so that a long
// table is not one system call a row.
constexpr std::size_t flush_threshold = 1 << 16;

// The system's text for the error of a failed read or write, or a plain
// word when the stream failed without giving a reason.
std::string failure_reason(std::error_code error) {
  if (!error) return "the stream reported a failure";
  return error.message();
}

// A UTF-8 byte-order mark, which some editors put at the start of a file.
constexpr std::string_view byte_order_mark = "\xEF\xBB\xBF";

// A terminal gives one end of file for each press of its end-of-file key.
// One that gives this many in a row, with nothing typed between, has gone
// away (a hang-up that did not reach the process): its input has ended for
// good. A user who answers every prompt of a new case with the key reaches
// the menu, where an end of input stops the run anyway, at the tenth.
constexpr int ends_of_file_from_a_gone_terminal = 10;

}  // namespace

Console::Console(std::istream& in, std::ostream& out, bool interactive, std::ostream& err)
    : in_(in), out_(out), err_(err), interactive_(interactive) {}

// A stop has flushed already; what a run ended otherwise (a test, an
// exception) left behind is delivered here. A failure is reported, but a
// destructor cannot end the run.
Console::~Console() {
  if (registered_for_fault_report_) register_pending_output(nullptr, nullptr);
  if (!out_) return;
  try {
    flush();
  } catch (const ProgramExit&) {
  }
}

void Console::register_for_fault_report() {
  register_pending_output(buffer_.data_location(), buffer_.size_location());
  registered_for_fault_report_ = true;
}

void Console::write(const Format& format, std::initializer_list<Value> values) {
  build_records(format, values, record_, [this](const std::string& record) { show_record(record); });
  if (buffer_.size() >= flush_threshold) flush();
}

// The record is laid on blanks; each field then writes its text over its
// columns.
char* Console::open_fixed_record(std::size_t length) {
  // The carriage control of a fixed record is a blank: an open line ends.
  char* const line = buffer_.room(line_end.size() + length);
  if (line_open_) std::memcpy(line, line_end.data(), line_end.size());
  char* const start = line_open_ ? line + line_end.size() : line;
  std::memset(start, ' ', length);
  return start;
}

void Console::close_fixed_record(const char* end) {
  // The line starts where the room asked for does: at the end of what is kept.
  buffer_.commit(static_cast<std::size_t>(end - (buffer_.data() + buffer_.size())));
  line_open_ = true;
  if (buffer_.size() >= flush_threshold) flush();
}

// Carriage control: the record's first character decides what precedes its
// text; the line end of a shown record is deferred until the next one.
void Console::show_record(const std::string& record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0':
      if (line_open_) emit(line_end);
      emit(line_end);
      break;
    case '1':
      emit(new_page);
      break;
    case '+':
      emit("\r");
      break;
    default:
      end_open_line();
      break;
  }
  emit(record_text(record));
  line_open_ = true;
}

void Console::emit(std::string_view text) { buffer_.append(text); }

void Console::end_open_line() {
  if (line_open_) emit(line_end);
  line_open_ = false;
}

void Console::flush() {
  errno = 0;
  if (!buffer_.empty()) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
  }
  out_.flush();
  // The stream keeps the error of the system call that failed in errno.
  if (!out_) fatal_output_error(errno != 0 ? std::error_code(errno, std::system_category()) : std::error_code());
}

// A line ends at LF, at CR LF, and where an end of file follows characters
// of a line: a user who types an answer and then the end-of-file key has
// ended that line, and the key is used up. An end of file with nothing typed
// is the end of input, for good unless the input is a terminal.
int Console::next() {
  if (exhausted_) return end_of_input;
  constexpr int eof = std::char_traits<char>::eof();
  std::streambuf& input = *in_.rdbuf();
  int c = input.sbumpc();
  if (c == '\r') {
    const int after = input.sgetc();
    if (after == '\n') input.sbumpc();
    if (after == '\n' || after == eof) c = '\n';
  }
  if (c == '\n' || (c == eof && line_started_)) {
    line_started_ = false;
    return end_of_line;
  }
  if (c == eof) {
    if (!interactive_ || ++ends_in_a_row_ == ends_of_file_from_a_gone_terminal) exhausted_ = true;
    return end_of_input;
  }
  input_started_ = true;
  line_started_ = true;
  ends_in_a_row_ = 0;
  return c;
}

// The stream buffer of a file reports a failed read(2) by throwing, with the
// system's error code.
template <typename Read>
auto Console::guarded(Read read) -> decltype(read()) {
  try {
    return read();
  } catch (const std::ios_base::failure& failure) {
    fatal_read_error(failure.code());
  } catch (const std::bad_alloc&) {
    fatal_read_error(std::make_error_code(std::errc::not_enough_memory));
  }
}

// A read starts below the prompt, and the line the user typed is ended by
// the Enter key, so no line is open after it.
ReadOutcome Console::read_list(std::initializer_list<ListTarget> targets) {
  end_open_line();
  flush();
  const std::span<const ListTarget> variables(targets.begin(), targets.size());
  return guarded([&] { return console::read_list(static_cast<CharacterSource&>(*this), variables); });
}

std::string Console::read_text(int width) {
  end_open_line();
  flush();
  return guarded([&] {
    const bool first_line = !input_started_;
    int c = next();
    if (c == end_of_input) fatal_end_of_input();
    // Only the start of the line is kept: enough for a byte-order mark and
    // for the byte after the field, which tells whether the cut splits a character.
    const std::size_t kept = static_cast<std::size_t>(width) + byte_order_mark.size() + 1;
    std::string start;
    for (; c >= 0; c = next()) {
      if (start.size() < kept) start.push_back(static_cast<char>(c));
    }
    std::string_view line(start);
    if (first_line && line.starts_with(byte_order_mark)) line.remove_prefix(byte_order_mark.size());
    return text_field(line, static_cast<std::size_t>(width));
  });
}

void Console::stop() {
  end_open_line();
  emit("Stop - Program terminated.");
  emit(line_end);
  flush();
  throw ProgramExit{0};
}

void Console::fatal_end_of_input() {
  flush();
  err_ << "\r\nFatal input error: a read from the console (standard input) met the end of file.\r\n";
  err_.flush();
  throw ProgramExit{1};
}

void Console::fatal_read_error(std::error_code error) {
  flush();
  err_ << "\r\nFatal input error: a read from the console (standard input) failed: " << failure_reason(error)
       << ".\r\n";
  err_.flush();
  throw ProgramExit{1};
}

void Console::fatal_output_error(std::error_code error) {
  err_ << "\r\nFatal output error: a write to the console (standard output) failed: " << failure_reason(error)
       << ".\r\n";
  err_.flush();
  throw ProgramExit{output_error_status};
}

}  // namespace terra::console
