#include "batch/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <utility>
#include <vector>

namespace terra::batch {
namespace {

// The temporary file a signal handler must remove: a fixed buffer, since a
// handler may not allocate.
char pending_temporary[4096];
std::atomic<bool> temporary_pending{false};

void on_signal(int signal_number) {
  if (temporary_pending.load()) unlink(pending_temporary);
  // The default action must be back first, or the raised signal would only run this handler again.
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

[[noreturn]] void fail(const std::string& what, const std::string& name) {
  throw OutputError("cannot " + what + " " + name + ": " + std::strerror(errno));
}

std::string shown(const std::string& path) { return path.empty() ? "standard output" : path; }

}  // namespace

Output::Output(int fd, std::string path, std::string temporary)
    : fd_(fd), path_(std::move(path)), temporary_(std::move(temporary)) {}

Output::Output(Output&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)), path_(std::move(other.path_)), temporary_(std::move(other.temporary_)) {
  other.temporary_.clear();
}

Output Output::standard_output() { return Output(STDOUT_FILENO, "", ""); }

Output Output::file(const std::string& path) {
  std::string temporary = path + ".tmp-XXXXXX";
  if (temporary.size() >= sizeof pending_temporary) throw OutputError("output file name too long: " + path);
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) fail("create a temporary file beside", path);
  temporary.assign(name.data());
  std::memcpy(pending_temporary, name.data(), name.size());
  temporary_pending = true;
  // mkstemp makes the file private; the output gets the usual mode.
  const mode_t mask = umask(0);
  umask(mask);
  if (fchmod(fd, 0666 & ~mask) != 0) {
    Output failed(fd, path, temporary);
    fail("set the mode of", temporary);
  }
  return Output(fd, path, temporary);
}

Output::~Output() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_pending = false;
  }
  if (fd_ >= 0 && !path_.empty()) close(fd_);
}

void Output::write(std::string_view text) {
  while (!text.empty()) {
    const ssize_t written = ::write(fd_, text.data(), text.size());
    if (written < 0) {
      if (errno == EINTR) continue;
      fail("write to", shown(path_));
    }
    text.remove_prefix(static_cast<std::size_t>(written));
  }
}

void Output::commit() {
  if (path_.empty()) {
    // A write to a pipe or terminal is complete when write returns; a regular
    // file must reach the disk, where a full disk may show only now.
    if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail("write to", shown(path_));
    return;
  }
  if (fsync(fd_) != 0) fail("write to", temporary_);
  const int fd = std::exchange(fd_, -1);
  if (close(fd) != 0) fail("close", temporary_);
  if (std::rename(temporary_.c_str(), path_.c_str()) != 0) fail("rename " + temporary_ + " to", path_);
  temporary_.clear();
  temporary_pending = false;
}

void remove_temporary_file_on_signal() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, on_signal);
}

}  // namespace terra::batch
