#include "support/program_process.hpp"

#include <fcntl.h>
#include <signal.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <thread>

namespace terra::testing {
namespace {

// In the child: descriptor `fd` becomes `target`, or the child ends.
void redirect(int fd, int target) {
  // _exit ends the child without running exit handlers or flushing stdio buffers copied from the
  // parent.
  if (fd < 0 || dup2(fd, target) < 0) _exit(126);
  close(fd);
}

[[noreturn]] void exec_program(const ProcessSetup& setup, const std::string& in, const std::string& out,
                               const std::string& err, int pipe_write) {
  setpgid(0, 0);
  redirect(open(in.c_str(), O_RDONLY), STDIN_FILENO);
  redirect(open(err.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDERR_FILENO);
  switch (setup.output) {
    case Output::file: redirect(open(out.c_str(), O_WRONLY | O_CREAT | O_TRUNC, 0600), STDOUT_FILENO); break;
    case Output::full_device: redirect(open("/dev/full", O_WRONLY), STDOUT_FILENO); break;
    case Output::closed: close(STDOUT_FILENO); break;
    case Output::broken_pipe: redirect(pipe_write, STDOUT_FILENO); break;
  }
  // The program meets a closed pipe or an exceeded file size as a shell starts
  // it: with both signals at their default action, which ends a process that
  // does not set them aside itself.
  signal(SIGPIPE, SIG_DFL);
  signal(SIGXFSZ, SIG_DFL);
  const std::string command = "\"$TERRA\" \"$@\"";
  const std::string run = setup.input_command.empty() ? "exec " + command : setup.input_command + " | " + command;
  const std::string script = setup.shell_setup + "\n" + run;
  setenv("TERRA", setup.program.empty() ? TERRA_PROGRAM_PATH : setup.program.c_str(), 1);
  std::vector<const char*> argv{"sh", "-c", script.c_str(), "sh"};
  for (const std::string& argument : setup.arguments) argv.push_back(argument.c_str());
  argv.push_back(nullptr);
  execv("/bin/sh", const_cast<char* const*>(argv.data()));
  _exit(127);
}

}  // namespace

ProcessResult run_process(const ProcessSetup& setup) {
  char folder[] = "/tmp/terra-process-XXXXXX";
  if (mkdtemp(folder) == nullptr) return {};
  const std::string base(folder);
  const std::string in = setup.input_path.empty() ? base + "/in" : setup.input_path;
  if (setup.input_path.empty()) std::ofstream(in, std::ios::binary) << setup.typed;
  const std::string out = base + "/out";
  const std::string err = base + "/err";
  int pipe_ends[2] = {-1, -1};
  if (setup.output == Output::broken_pipe && pipe(pipe_ends) != 0) return {};
  const pid_t child = fork();
  if (child == 0) {
    if (pipe_ends[0] >= 0) close(pipe_ends[0]);
    exec_program(setup, in, out, err, pipe_ends[1]);
  }
  // The reader goes before the program writes anything.
  if (pipe_ends[0] >= 0) close(pipe_ends[0]);
  if (pipe_ends[1] >= 0) close(pipe_ends[1]);

  ProcessResult result;
  const auto deadline = std::chrono::steady_clock::now() + setup.time_limit;
  int raw = 0;
  rusage usage{};
  while (wait4(child, &raw, WNOHANG, &usage) == 0) {
    if (std::chrono::steady_clock::now() > deadline && !result.timed_out) {
      result.timed_out = true;
      // The loop goes on after the kill so that wait4 still reaps the child; timed_out keeps the
      // signal from being sent again.
      kill(-child, SIGKILL);
    }
    std::this_thread::sleep_for(std::chrono::milliseconds(2));
  }
  // A child that exits with 3 gives 3; one ended by SIGKILL gives 128 + 9 = 137.
  result.status = WIFEXITED(raw) ? WEXITSTATUS(raw) : 128 + WTERMSIG(raw);
  result.max_rss_kib = usage.ru_maxrss;
  result.out = file_contents(out);
  result.err = file_contents(err);
  std::filesystem::remove_all(base);
  return result;
}

ProcessResult run_program_process(const std::string& typed) { return run_process({.typed = typed}); }

ProcessResult run_batch_process(std::vector<std::string> arguments, const std::string& typed) {
  return run_process({.typed = typed, .program = TERRA_BATCH_PATH, .arguments = std::move(arguments)});
}

std::string file_contents(const std::string& path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

std::size_t occurrences(const std::string& text, const std::string& part) {
  std::size_t n = 0;
  // Searching on from at + 1 finds overlaps: "aa" is counted twice in "aaa".
  for (std::size_t at = text.find(part); at != std::string::npos; at = text.find(part, at + 1)) ++n;
  return n;
}

}  // namespace terra::testing
