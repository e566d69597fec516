#include "batch/input/file_text.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>

namespace terra::batch {
namespace {

// The whole text of a descriptor: read into room for the size expected (a
// regular file's) and a byte more, where the end is seen; the room doubled
// whenever it is filled (a pipe, a file that grows).
FileText read_descriptor(int fd, const std::string& what, std::size_t expected_size) {
  FileText read;
  std::string& text = read.text;
  text.resize(std::max<std::size_t>(expected_size + 1, 1 << 16));
  std::size_t size = 0;
  for (;;) {
    if (size == text.size()) text.resize(2 * size);
    const ssize_t got = ::read(fd, text.data() + size, text.size() - size);
    if (got == 0) break;
    if (got < 0) {
      if (errno == EINTR) continue;
      read.failure = "cannot read " + what + ": " + std::strerror(errno);
      break;
    }
    size += static_cast<std::size_t>(got);
  }
  text.resize(size);
  return read;
}

}  // namespace

FileText read_file_text(const std::string& name) {
  if (name == "-") return read_descriptor(STDIN_FILENO, "standard input", 0);
  const int fd = ::open(name.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return {{}, "cannot read " + name + ": " + std::strerror(errno)};
  // No size for what is not a regular file (a directory, a pipe).
  struct stat status {};
  const bool regular = ::fstat(fd, &status) == 0 && S_ISREG(status.st_mode);
  FileText read = read_descriptor(fd, name, regular ? static_cast<std::size_t>(status.st_size) : 0);
  ::close(fd);
  return read;
}

}  // namespace terra::batch
