#include "batch/output/output_file.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <csignal>
#include <cstdio>
#include <cstring>
#include <filesystem>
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
  std::signal(signal_number, SIG_DFL);
  std::raise(signal_number);
}

[[noreturn]] void fail(const std::string& what, const std::string& name) {
  throw OutputError("cannot " + what + " " + name + ": " + std::strerror(errno));
}

std::string shown(const std::string& path) { return path.empty() ? "standard output" : path; }

}  // namespace

Output::Output(int fd, std::string path, std::string target, std::string temporary)
    : fd_(fd), path_(std::move(path)), target_(std::move(target)), temporary_(std::move(temporary)) {}

Output::Output(Output&& other) noexcept
    : fd_(std::exchange(other.fd_, -1)),
      path_(std::move(other.path_)),
      target_(std::move(other.target_)),
      temporary_(std::exchange(other.temporary_, {})),
      held_(std::move(other.held_)) {}

Output Output::standard_output() { return Output(STDOUT_FILENO, "", "", ""); }

Output Output::file(const std::string& path) {
  struct stat existing {};
  const bool exists = stat(path.c_str(), &existing) == 0;
  if (exists && !S_ISREG(existing.st_mode)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fail("open", path);
    return Output(fd, path, "", "");
  }
  std::error_code error;
  const std::string target = exists ? std::filesystem::canonical(path, error).string() : path;
  if (error) throw OutputError("cannot resolve " + path + ": " + error.message());

  std::string temporary = target + ".tmp-XXXXXX";
  if (temporary.size() >= sizeof pending_temporary) throw OutputError("output file name too long: " + path);
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) fail("create a temporary file beside", path);
  temporary.assign(name.data());
  std::memcpy(pending_temporary, name.data(), name.size());
  temporary_pending = true;
  Output output(fd, path, target, temporary);
  // mkstemp makes the file private: a replaced file keeps its mode, a new
  // one gets the usual mode.
  mode_t mode = existing.st_mode & 07777;
  if (!exists) {
    const mode_t mask = umask(0);
    umask(mask);
    mode = 0666 & ~mask;
  }
  if (fchmod(fd, mode) != 0) fail("set the mode of", temporary);
  return output;
}

Output::~Output() {
  if (!temporary_.empty()) {
    unlink(temporary_.c_str());
    temporary_pending = false;
  }
  if (fd_ >= 0 && !path_.empty()) close(fd_);
}

void Output::write(std::string_view text) {
  if (held_.size() + text.size() < output_block_size) {
    held_ += text;
    return;
  }
  flush();
  if (text.size() < output_block_size) held_ += text;
  else write_all(text);
}

void Output::flush() {
  write_all(held_);
  held_.clear();
}

void Output::write_all(std::string_view text) {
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
  flush();
  // A regular file must reach the disk, where a full disk may show only now;
  // a pipe, a terminal or a device has nothing to sync.
  if (fsync(fd_) != 0 && errno != EINVAL && errno != EROFS) fail("write to", shown(path_));
  if (path_.empty()) return;
  if (close(std::exchange(fd_, -1)) != 0) fail("close", path_);
  if (temporary_.empty()) return;
  if (std::rename(temporary_.c_str(), target_.c_str()) != 0) fail("rename " + temporary_ + " to", target_);
  temporary_.clear();
  temporary_pending = false;
}

void remove_temporary_file_on_signal() {
  for (const int signal_number : {SIGINT, SIGTERM, SIGHUP}) std::signal(signal_number, on_signal);
}

}  // namespace terra::batch
