#include "batch/input/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <span>

namespace terra::batch {
namespace {

// The text read so far, each line cut to max_line_bytes + 1 bytes. A read
// writes into room() at the end of the text, and keep() then moves what it
// keeps of those bytes down over what it drops.
class LineBoundedText {
 public:
  LineBoundedText(std::size_t expected_size, std::size_t byte_limit)
      : text_(std::max<std::size_t>(expected_size + 1, least_room), '\0'), byte_limit_(byte_limit) {}

  // Where the next read goes: the text's room, grown once it is filled.
  std::span<char> room() {
    if (kept_ == text_.size()) text_.resize(std::clamp(2 * text_.size(), least_room, byte_limit_ + 1));
    return std::span(text_).subspan(kept_);
  }

  // Takes the `got` bytes read into room(); false once more bytes than the
  // limit have been read.
  bool keep(std::size_t got) {
    read_ += got;
    const std::size_t end = kept_ + got;
    for (std::size_t at = kept_; at < end;) {
      const void* line_end = std::memchr(text_.data() + at, '\n', end - at);
      const std::size_t stop = line_end ? static_cast<std::size_t>(static_cast<const char*>(line_end) - text_.data()) : end;
      // The line's bytes up to stop, as many as it may still keep, then its end.
      const std::size_t kept = std::min(stop - at, max_line_bytes + 1 - std::min(line_bytes_, max_line_bytes + 1));
      if (kept_ != at) std::memmove(text_.data() + kept_, text_.data() + at, kept);
      kept_ += kept;
      line_bytes_ += stop - at;
      at = stop;
      if (line_end) {
        text_[kept_++] = '\n';
        line_bytes_ = 0;
        ++at;
      }
    }
    return read_ <= byte_limit_;
  }

  std::string take() {
    text_.resize(kept_);
    return std::move(text_);
  }

 private:
  static constexpr std::size_t least_room = 1 << 16;
  std::string text_;
  std::size_t byte_limit_;
  std::size_t kept_ = 0;        // bytes of text_ kept
  std::size_t read_ = 0;        // bytes read in all
  std::size_t line_bytes_ = 0;  // of the line being read, as read
};

FileText read_descriptor(int fd, const std::string& what, std::size_t expected_size, std::size_t byte_limit) {
  LineBoundedText text(expected_size, byte_limit);
  for (;;) {
    const std::span<char> room = text.room();
    const ssize_t got = ::read(fd, room.data(), room.size());
    if (got == 0) return {text.take(), std::nullopt};
    if (got < 0) {
      if (errno == EINTR) continue;
      return {{}, "cannot read " + what + ": " + std::strerror(errno)};
    }
    if (!text.keep(static_cast<std::size_t>(got)))
      return {{}, "cannot read " + what + ": more than " + std::to_string(byte_limit) + " bytes, " +
                      (byte_limit == max_streamed_file_bytes ? "the most a case file holds when it is not a regular file"
                                                             : "the file's size when it was opened")};
  }
}

}  // namespace

FileText read_file_text(const std::string& name) {
  const bool standard_input = name == "-";
  const int fd = standard_input ? STDIN_FILENO : ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, "cannot read " + name + ": " + std::strerror(errno)};
  // No size for what is not a regular file (a directory, a pipe, a device).
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  const std::size_t size = regular ? static_cast<std::size_t>(status.st_size) : 0;
  FileText read = read_descriptor(fd, standard_input ? "standard input" : name, size,
                                  std::max(size, max_streamed_file_bytes));
  if (!standard_input) ::close(fd);
  return read;
}

}  // namespace terra::batch
