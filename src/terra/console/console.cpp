#include "terra/console/console.hpp"

#include <iostream>
#include <istream>
#include <ostream>
#include <vector>

#include "terra/console/fields.hpp"
#include "terra/numeric/fault.hpp"

namespace terra::console {
namespace {

constexpr std::string_view line_end = "\r\n";

// Output is handed to the stream in blocks of about this size, so that a long
// table is not one system call a row.
constexpr std::size_t flush_threshold = 1 << 16;

// Builds the records of one write: literals and fields append text, nX leaves
// blanks that appear only if something follows them in the same record.
std::vector<std::string> build_records(const Format& format, std::initializer_list<Value> values) {
  std::vector<std::string> records(1);
  std::size_t pending_blanks = 0;
  auto next_value = values.begin();
  auto place = [&](std::string& record) {
    record.append(pending_blanks, ' ');
    pending_blanks = 0;
  };
  for (const FormatItem& item : format.items()) {
    std::string& record = records.back();
    switch (item.kind) {
      case FormatItem::Kind::literal:
        place(record);
        record.append(item.text);
        break;
      case FormatItem::Kind::skip:
        pending_blanks += static_cast<std::size_t>(item.columns);
        break;
      case FormatItem::Kind::record_end:
        pending_blanks = 0;
        records.emplace_back();
        break;
      case FormatItem::Kind::field:
        if (next_value == values.end()) return records;
        place(record);
        append_field(record, item.field, *next_value++);
        break;
    }
  }
  return records;
}

}  // namespace

Console::Console(std::istream& in, std::ostream& out, bool interactive)
    : in_(in), out_(out), interactive_(interactive) {}

Console::~Console() { flush(); }

void Console::register_for_fault_report() const { register_pending_output(&buffer_data_, &buffer_size_); }

void Console::write(const Format& format, std::initializer_list<Value> values) {
  for (const std::string& record : build_records(format, values)) show_record(record);
  if (buffer_.size() >= flush_threshold) flush();
}

// Carriage control: the record's first character decides what precedes its
// text; the line end of a shown record is deferred until the next one.
void Console::show_record(const std::string& record) {
  const char control = record.empty() ? ' ' : record.front();
  switch (control) {
    case '0':
      if (line_open_) buffer_ += line_end;
      buffer_ += line_end;
      break;
    case '1':
      buffer_ += "\r\n\f\b \r";
      break;
    case '+':
      buffer_ += '\r';
      break;
    default:
      if (line_open_) buffer_ += line_end;
      break;
  }
  if (!record.empty()) buffer_.append(record, 1);
  line_open_ = true;
  buffer_data_ = buffer_.data();
  buffer_size_ = buffer_.size();
}

void Console::flush() {
  if (!buffer_.empty()) {
    out_.write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    buffer_size_ = 0;
  }
  out_.flush();
}

std::optional<std::string> Console::next_line() {
  std::string line;
  if (exhausted_ || !std::getline(in_, line)) {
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

ReadOutcome Console::read_list(std::initializer_list<ListTarget> targets) {
  if (line_open_) buffer_ += line_end;
  flush();
  const ReadOutcome outcome =
      console::read_list([this] { return next_line(); }, std::span<const ListTarget>(targets.begin(), targets.size()));
  line_open_ = false;
  return outcome;
}

std::string Console::read_text(int width) {
  if (line_open_) buffer_ += line_end;
  flush();
  std::optional<std::string> line = next_line();
  if (!line) fatal_end_of_input();
  line_open_ = false;
  std::string text = line->substr(0, static_cast<std::size_t>(width));
  text.resize(static_cast<std::size_t>(width), ' ');
  return text;
}

void Console::stop() {
  if (line_open_) buffer_ += line_end;
  line_open_ = false;
  buffer_ += "Stop - Program terminated.";
  buffer_ += line_end;
  flush();
  throw ProgramExit{0};
}

void Console::fatal_end_of_input() {
  flush();
  std::cerr << "\r\nFatal input error: a read from the console (standard input) met the end of file.\r\n";
  std::cerr.flush();
  throw ProgramExit{1};
}

}  // namespace terra::console
