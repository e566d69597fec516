#include "terra/console/console.hpp"

#include <cerrno>
#include <istream>
#include <ostream>
#include <system_error>

#include "terra/console/build_records.hpp"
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

// The system's text for the error of a failed read or write (errno), or a
// plain word when the stream failed without a system error.
std::string failure_reason(int error) {
  if (error == 0) return "the stream reported a failure";
  return std::error_code(error, std::system_category()).message();
}

}  // namespace

Console::Console(std::istream& in, std::ostream& out, bool interactive, std::ostream& err)
    : in_(in), out_(out), err_(err), interactive_(interactive) {}

// A stop has flushed already; what a run ended otherwise (a test, an
// exception) left behind is delivered here. A failure is reported, but a
// destructor cannot end the run.
Console::~Console() {
  if (!out_) return;
  try {
    flush();
  } catch (const ProgramExit&) {
  }
}

void Console::register_for_fault_report() const { register_pending_output(&buffer_data_, &buffer_size_); }

void Console::write(const Format& format, std::initializer_list<Value> values) {
  build_records(format, values, record_, [this](const std::string& record) { show_record(record); });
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

// Appends to the output buffer and keeps the view the fault handler writes
// from up to date (an append may move the buffer).
void Console::emit(std::string_view text) {
  buffer_ += text;
  buffer_data_ = buffer_.data();
  buffer_size_ = buffer_.size();
}

void Console::end_open_line() {
  if (line_open_) emit(line_end);
  line_open_ = false;
}

void Console::flush() {
  errno = 0;
  if (!buffer_.empty()) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    buffer_size_ = 0;
  }
  out_.flush();
  // The stream keeps the error of the system call that failed in errno.
  if (!out_) fatal_output_error(errno);
}

std::optional<std::string> Console::next_line() {
  std::string line;
  if (exhausted_) return std::nullopt;
  errno = 0;
  if (!std::getline(in_, line)) {
    if (in_.bad()) fatal_read_error(errno);
    if (interactive_) {
      in_.clear();
    } else {
      exhausted_ = true;
    }
    return std::nullopt;
  }
  if (!line.empty() && line.back() == '\r') line.pop_back();
  return line;
}

// A read starts below the prompt, and the line the user typed is ended by
// the Enter key, so no line is open after it.
ReadOutcome Console::read_list(std::initializer_list<ListTarget> targets) {
  end_open_line();
  flush();
  const ReadOutcome outcome =
      console::read_list([this] { return next_line(); }, std::span<const ListTarget>(targets.begin(), targets.size()));
  line_open_ = false;
  return outcome;
}

std::string Console::read_text(int width) {
  end_open_line();
  flush();
  std::optional<std::string> line = next_line();
  if (!line) fatal_end_of_input();
  std::string text = line->substr(0, static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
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

void Console::fatal_read_error(int error) {
  flush();
  err_ << "\r\nFatal input error: a read from the console (standard input) failed: " << failure_reason(error)
       << ".\r\n";
  err_.flush();
  throw ProgramExit{1};
}

void Console::fatal_output_error(int error) {
  err_ << "\r\nFatal output error: a write to the console (standard output) failed: " << failure_reason(error)
       << ".\r\n";
  err_.flush();
  throw ProgramExit{output_error_status};
}

}  // namespace terra::console
