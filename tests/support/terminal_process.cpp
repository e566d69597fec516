/*
 * Runs the program in a child process with a pseudo-terminal as its input and files as its output.
 * The parent types the keystrokes, then polls until the child ends. Meanwhile it drains the echo,
 * watches the output file for the text that triggers the hang-up, and enforces the time limit.
 */
#include "support/terminal_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <stdlib.h>
#include <sys/wait.h>
#include <unistd.h>

#include <filesystem>
#include <thread>

namespace terra::testing {
namespace {

[[noreturn]] void exec_at_terminal(const char* terminal, const std::string& out, const std::string& err) {
  // A process group of its own lets the kill at the time limit reach the child and whatever it
  // starts in that group.
  setpgid(0, 0);
  // Not the controlling terminal: its hang-up sends no signal, as when the
  // hang-up does not reach the process.
  const int in = open(terminal, O_RDWR | O_NOCTTY);
  const int out_fd = open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  const int err_fd = open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600);
  // _exit leaves out the exit handlers and stdio buffers inherited from the test process. Status
  // 126 means a file did not open, 127 that the program did not start.
  if (in < 0 || out_fd < 0 || err_fd < 0) _exit(126);
  dup2(in, STDIN_FILENO);
  dup2(out_fd, STDOUT_FILENO);
  dup2(err_fd, STDERR_FILENO);
  execl(TERRA_PROGRAM_PATH, "terra", static_cast<char*>(nullptr));
  _exit(127);
}

}  // namespace

TerminalResult run_at_terminal(const TerminalSession& session) {
  TerminalResult result;
  const int master = posix_openpt(O_RDWR | O_NOCTTY);
  if (master < 0 || grantpt(master) != 0 || unlockpt(master) != 0) return result;
  const std::string terminal = ptsname(master);
  char folder[] = "/tmp/terra-terminal-XXXXXX";
  if (mkdtemp(folder) == nullptr) return result;
  const std::string out = std::string(folder) + "/out";
  const std::string err = std::string(folder) + "/err";

  const pid_t child = fork();
  if (child == 0) {
    close(master);
    exec_at_terminal(terminal.c_str(), out, err);
  }
  // A write may take only part of the text, so the rest is sent in further rounds.
  for (std::size_t done = 0; done < session.typed.size();) {
    const ssize_t n = write(master, session.typed.data() + done, session.typed.size() - done);
    if (n <= 0) break;
    done += static_cast<std::size_t>(n);
  }
  // The echo of the keystrokes is read and dropped, so that it never fills.
  fcntl(master, F_SETFL, fcntl(master, F_GETFL) | O_NONBLOCK);
  bool master_open = true;
  const auto start = std::chrono::steady_clock::now();
  std::chrono::steady_clock::time_point hung_up_at;
  int raw = 0;
  while (waitpid(child, &raw, WNOHANG) == 0) {
    char echo[256];
    while (master_open && read(master, echo, sizeof echo) > 0) {
    }
    if (master_open && !session.hang_up_when_shown.empty() &&
        file_contents(out).find(session.hang_up_when_shown) != std::string::npos) {
      if (session.stopped_at_hang_up) {
        kill(child, SIGSTOP);
        // SIGSTOP takes effect asynchronously; waiting for the stop ensures that the terminal
        // closes while the child is not running.
        waitpid(child, &raw, WUNTRACED);
      }
      close(master);
      master_open = false;
      if (session.stopped_at_hang_up) kill(child, SIGCONT);
      result.hung_up = true;
      hung_up_at = std::chrono::steady_clock::now();
    }
    if (std::chrono::steady_clock::now() - start > session.time_limit && !result.process.timed_out) {
      result.process.timed_out = true;
      // The loop goes on after the kill until waitpid has collected the child, and timed_out keeps
      // the signal from being sent twice.
      kill(-child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  if (result.hung_up) {
    result.ran_after_hang_up =
        std::chrono::duration_cast<std::chrono::milliseconds>(std::chrono::steady_clock::now() - hung_up_at);
  }
  if (master_open) close(master);
  // Death by a signal is reported as in a shell: SIGKILL, number 9, gives 137.
  result.process.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.process.out = file_contents(out);
  result.process.err = file_contents(err);
  std::filesystem::remove_all(folder);
  return result;
}

}  // namespace terra::testing
