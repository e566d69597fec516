#include "batch/output/output_file.hpp"

#include "batch/output/link_target.hpp"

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

// Every signal whose default action ends the process, but SIGKILL (and
// SIGPIPE and SIGXFSZ, which main sets aside for a failed write).
constexpr int ending_signals[] = {SIGHUP,  SIGINT,  SIGQUIT,   SIGILL,  SIGTRAP, SIGABRT,   SIGBUS,
                                  SIGFPE,  SIGSEGV, SIGUSR1,   SIGUSR2, SIGALRM, SIGTERM,   SIGSTKFLT,
                                  SIGXCPU, SIGVTALRM, SIGPROF, SIGPOLL, SIGPWR,  SIGSYS};
struct sigaction previous_actions[NSIG];

// Removes the temporary file, then lets the signal do what it did before:
// the handler there was (a sanitizer's report of a fault), or the default.
void on_signal(int signal_number, siginfo_t* info, void* context) {
  if (temporary_pending.load()) unlink(pending_temporary);
  const struct sigaction& previous = previous_actions[signal_number];
  if (previous.sa_flags & SA_SIGINFO) return previous.sa_sigaction(signal_number, info, context);
  if (previous.sa_handler != SIG_DFL) return previous.sa_handler(signal_number);
  sigaction(signal_number, &previous, nullptr);
  raise(signal_number);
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
  struct stat named {};
  const bool exists = stat(path.c_str(), &named) == 0;
  if (exists && !S_ISREG(named.st_mode)) {
    const int fd = open(path.c_str(), O_WRONLY | O_CLOEXEC);
    if (fd < 0) fail("open", path);
    return Output(fd, path, "", "");
  }
  const LinkTarget link = link_target(path);
  // A regular file must be the one its links lead to by name (a link of
  // /proc/self/fd to a deleted file leads nowhere), else the rename would
  // make another.
  if (exists && !(link.status && link.status->st_dev == named.st_dev && link.status->st_ino == named.st_ino))
    throw OutputError("cannot resolve " + path + ": its links lead to no file of that name");
  const std::string& target = link.path;

  std::string temporary = target + ".tmp-XXXXXX";
  if (temporary.size() >= sizeof pending_temporary) throw OutputError("output file name too long: " + path);
  std::vector<char> name(temporary.begin(), temporary.end());
  name.push_back('\0');
  const int fd = mkstemp(name.data());
  if (fd < 0) fail("create a temporary file beside", target);
  temporary.assign(name.data());
  std::memcpy(pending_temporary, name.data(), name.size());
  temporary_pending = true;
  Output output(fd, path, target, temporary);
  // mkstemp makes the file private: a replaced file keeps its mode, a new
  // one gets the usual mode.
  mode_t mode = named.st_mode & 07777;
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
  struct sigaction action {};
  action.sa_sigaction = on_signal;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  for (const int signal_number : ending_signals) {
    struct sigaction& previous = previous_actions[signal_number];
    // A signal set aside (nohup's SIGHUP) stays so.
    if (sigaction(signal_number, nullptr, &previous) == 0 && previous.sa_handler != SIG_IGN)
      sigaction(signal_number, &action, nullptr);
  }
}

}  // namespace terra::batch
