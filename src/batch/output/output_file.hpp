#pragma once

#include <stdexcept>
#include <string>
#include <string_view>

namespace terra::batch {

// Output is written in blocks of at least this much text, each a write call.
constexpr std::size_t output_block_size = 64 * 1024;

// A failed write, flush, close or rename of the output: what() names the
// output and the system's reason.
class OutputError : public std::runtime_error {
  using std::runtime_error::runtime_error;
};

// Where the rows go: standard output, or a file that is written under a
// temporary name beside it and renamed to its own name only when complete,
// so that an interrupted or failed run never leaves a partial file under the
// final name. A name that is a symbolic link is written through it: the
// file at the end of its links is made or replaced (under a temporary name
// in that file's folder), never the link itself; a link whose end cannot be
// made there fails and changes nothing. A device or a pipe (/dev/null, a
// FIFO, a terminal) is written directly, since a rename would replace it.
// Text is written in blocks of at least 64 KiB; every write is checked.
class Output {
 public:
  static Output standard_output();
  static Output file(const std::string& path);
  Output(Output&&) noexcept;
  Output& operator=(Output&&) = delete;
  ~Output();  // removes a temporary file that was not committed

  void write(std::string_view text);
  // Writes the text held for the next block now (before a message on
  // standard error, which should follow the rows before it).
  void flush();
  // Ends the output: writes what is held, and for a file syncs and closes it
  // and renames it to its final name.
  void commit();

 private:
  Output(int fd, std::string path, std::string target, std::string temporary);
  void write_all(std::string_view text);
  int fd_;
  std::string path_;       // the name given; empty for standard output
  std::string target_;     // the file that the temporary replaces
  std::string temporary_;  // name while being written; empty when written directly
  std::string held_;       // text not yet written, less than a block
};

// A signal that ends the program (SIGINT, SIGTERM, SIGHUP, SIGABRT, SIGSEGV,
// SIGXCPU, ...; every one but SIGKILL) removes the temporary file being
// written first; the program then ends with the signal's status.
void remove_temporary_file_on_signal();

}  // namespace terra::batch
