#pragma once

#include <array>
#include <cstddef>
#include <initializer_list>
#include <iostream>
#include <optional>
#include <string>
#include <system_error>
#include <utility>

#include "terra/console/diagnostic_sink.hpp"
#include "terra/console/fixed_digits.hpp"
#include "terra/console/fixed_record.hpp"
#include "terra/console/format.hpp"
#include "terra/console/list_input.hpp"
#include "terra/console/output_buffer.hpp"

namespace terra::console {

// Thrown by a stop: the run is over and the process ends with this status
// (0 after the normal stop, 1 after the fatal input error, output_error_status
// after a failed write). The entry point catches it; a test can catch it too.
struct ProgramExit {
  int status;
};

// Exit status of a run whose output could not be written (a full disk, a
// closed or broken standard output): the table the user asked for is lost.
inline constexpr int output_error_status = 4;

// The console: the only writer of standard output. It owns the record model
// (carriage control with the deferred CR LF line end), buffers its output and
// flushes it before every read and at every stop.
class Console final : public DiagnosticSink, private CharacterSource {
 public:
  // interactive: the input is a terminal, whose end-of-file condition a user
  // clears by typing on; a pipe or file that has ended stays ended. err
  // receives the fatal reports.
  Console(std::istream& in, std::ostream& out, bool interactive, std::ostream& err = std::cerr);
  ~Console();
  Console(const Console&) = delete;
  Console& operator=(const Console&) = delete;

  // Builds the records of format from values and shows them.
  void write(const Format& format, std::initializer_list<Value> values = {}) override;

  // Shows one record of record from values, as write shows the record's
  // format, but built in place in the output: a field whose value is absent
  // shows asterisks. The record is a template argument, so that each field
  // is formed for its own width and decimals.
  template <const auto& record>
  void write_fixed(const std::array<std::optional<float>, record.fields().size()>& values) {
    char* at = open_fixed_record(record.length()) - 1;  // the carriage-control column is not shown
    [&]<std::size_t... I>(std::index_sequence<I...>) {
      ((at = put_fixed_field<record.fields()[I]>(at, values[I])), ...);
    }(std::make_index_sequence<record.fields().size()>{});
    close_fixed_record(at);
  }

  // List-directed read (prompt line ended first).
  ReadOutcome read_list(std::initializer_list<ListTarget> targets);

  // Text read of one line: its first width bytes as a text field (see
  // text_field). A UTF-8 byte-order mark that starts the input is not
  // text. The end of input here is the fatal input error.
  std::string read_text(int width);

  // True once the input has ended for good: a file or pipe at its end, or a
  // terminal that has gone away.
  bool input_exhausted() const { return exhausted_; }

  // Normal stop: ends an open line, writes "Stop - Program terminated." and
  // throws ProgramExit{0}.
  [[noreturn]] void stop() override;

  // Fatal input error: flushes, reports on standard error that a console
  // read met the end of file, and throws ProgramExit{1}.
  [[noreturn]] void fatal_end_of_input();

  // Writes the buffered output to the stream. A write that fails is the
  // fatal output error: reported on standard error with the system's reason,
  // then ProgramExit{output_error_status}, so that no computation goes on
  // for a screen that nobody sees.
  void flush();

  // Lets the arithmetic-fault handler write the buffered output first, for
  // the lifetime of this console (the destructor withdraws it).
  void register_for_fault_report();

 private:
  void show_record(const std::string& record);
  // A fixed record of length characters: its line opened on blanks and
  // ended where its last field ends.
  char* open_fixed_record(std::size_t length);
  void close_fixed_record(const char* end);
  // One field after the columns before it, which end at at; returns where
  // the field ends.
  template <FixedField field>
  [[gnu::always_inline]] static char* put_fixed_field(char* at, std::optional<float> value) {
    at += field.blanks;
    if (value) {
      put_fixed(at, *value, field.width, field.decimals);
    } else {
      put_unshowable(at, field.width);
    }
    return at + field.width;
  }
  void emit(std::string_view text);
  void end_open_line();
  // The fatal reports of a read or write that failed with `error` (none if
  // the stream gave no reason): exit status 1 and output_error_status.
  [[noreturn]] void fatal_read_error(std::error_code error);
  [[noreturn]] void fatal_output_error(std::error_code error);

  // The next character of standard input (CharacterSource).
  int next() override;
  // A read of the input whose failure (a failed read(2), memory exhausted)
  // is the fatal read error.
  template <typename Read>
  auto guarded(Read read) -> decltype(read());

  std::istream& in_;
  std::ostream& out_;
  std::ostream& err_;
  bool interactive_;
  bool exhausted_ = false;
  bool input_started_ = false;  // a character has been read
  bool line_started_ = false;   // a character of the current line has been read
  int ends_in_a_row_ = 0;       // ends of file at a terminal with nothing typed between
  bool line_open_ = false;
  std::string record_;  // the record being built by write, kept for its capacity
  OutputBuffer buffer_;
  bool registered_for_fault_report_ = false;
};

}  // namespace terra::console
