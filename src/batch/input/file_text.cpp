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

// The text read so far. A line still open at the end of a read and longer
// than max_line_bytes is cut to its first max_line_bytes + 1 bytes (enough
// to see that it is too long), and the rest of it is dropped as it is read,
// so that an endless line (/dev/zero) takes no room. A read writes into
// room() at the end of the text; keep() then takes what it keeps.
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
    char* const start = text_.data() + kept_;
    if (cutting_) {
      // The rest of a cut line is dropped up to its end.
      char* const line_end = static_cast<char*>(std::memchr(start, '\n', got));
      if (!line_end) return read_ <= byte_limit_;
      got -= static_cast<std::size_t>(line_end - start);
      std::memmove(start, line_end, got);
      cutting_ = false;
    }
    const void* const last_end = memrchr(start, '\n', got);
    open_line_ = last_end ? static_cast<std::size_t>(start + got - static_cast<const char*>(last_end)) - 1 : open_line_ + got;
    kept_ += got;
    if (open_line_ > max_line_bytes) {
      kept_ -= open_line_ - (max_line_bytes + 1);
      open_line_ = max_line_bytes + 1;
      cutting_ = true;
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
  std::size_t kept_ = 0;       // bytes of text_ kept
  std::size_t read_ = 0;       // bytes read in all
  std::size_t open_line_ = 0;  // bytes kept of the line not yet ended
  bool cutting_ = false;       // dropping the rest of a line cut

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
