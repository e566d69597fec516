#include "batch/run_batch.hpp"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <future>
#include <system_error>
#include <iostream>
#include <optional>
#include <thread>

#include "batch/case_list.hpp"
#include "batch/command_line.hpp"
#include "batch/compute_case.hpp"
#include "batch/job_pool.hpp"
#include "batch/output_file.hpp"
#include "batch/progress.hpp"
#include "batch/result_slots.hpp"
#include "batch/text_blocks.hpp"
#include "batch/thread_placement.hpp"

namespace terra::batch {
namespace {

void report(const std::string& message) { std::cerr << "terra-batch: " << message << '\n' << std::flush; }

int report_all(const std::vector<std::string>& messages, int status) {
  for (const std::string& message : messages) report(message);
  return status;
}

// What reading the case file gives: its whole text, or the reason it
// cannot be read (a message, reported by the caller in its turn).
struct FileText {
  std::string text;
  std::optional<std::string> failure;
};

// The whole text of a descriptor, read in as few calls as the kernel allows:
// into room for the size expected (a regular file's, known before) and a
// byte more, where the end is seen; the room doubled whenever it is filled
// (a pipe, a file that grows).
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

// The whole text of the case file, or the reason it cannot be read.
FileText read_all(const std::string& name) {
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

// Ends the process once its output is complete and in place (a run that
// wrote nothing returns, so that its temporary file is removed). The threads
// of the run, its engines and its held texts are left to the system, which
// takes them back at once: ending fifteen threads one by one and freeing
// their memory, each free that returns pages to the system interrupting
// every processor still running a thread of the process, takes longer than
// a file of ten thousand cases takes to read. Static objects are destroyed
// and the standard streams flushed as at any exit.
[[noreturn]] void end_process(int status) { std::exit(status); }

// A case file from which on the worker threads are started before it is
// read: some 1500 one-distance lines, whose cases take milliseconds, against
// the tens of microseconds that each thread takes to start and end.
constexpr std::uintmax_t pool_worth_bytes = 64 * 1024;

// The refusal of the options' own values, which every line would repeat.
std::optional<std::string> refusal_of_options(Engine& engine, const CaseRequest& spec) {
  try {
    engine.new_case(spec.inputs);
    // The increment is checked before any distance is computed; a range of
    // one distance keeps the check cheap.
    engine.table(DistanceRange{spec.range.first_km, spec.range.step_km, spec.range.first_km});
  } catch (const InvalidInput& refusal) {
    return refusal_origin(spec, refusal) + ": " + refusal.what();
  } catch (const ArithmeticFault&) {
    // A case fault is reported with the case.
  }
  return std::nullopt;
}

}  // namespace

int run_batch(int argc, const char* const* argv) {
  const ParsedCommand parsed = parse_command_line(argc, argv);
  if (!parsed.command) return parsed.status;
  const Command& command = *parsed.command;

  CaseEntry options = options_case(command);
  if (!options.spec) return report_all(options.errors, exit_status::bad_input);

  // The cases: the one of the options, or those of the file's lines, each
  // line read on the thread that computes its case.
  std::string text;
  std::optional<CaseLines> lines;
  std::optional<Engine> checking_engine;  // kept for a worker: its pages are made
  // The threads of a file of many cases, started while the file is read; a
  // short file's are started once its cases are counted, no more than they use.
  std::optional<JobPool> pool;
  if (!command.case_file.empty()) {
    std::error_code not_regular;  // a pipe, a directory, standard input
    const std::uintmax_t file_bytes =
        command.case_file == "-" ? 0 : std::filesystem::file_size(command.case_file, not_regular);
    const bool regular = command.case_file != "-" && !not_regular;
    if (command.jobs > 1 && regular && file_bytes >= pool_worth_bytes) pool.emplace(command.jobs);
    // The options' own values are checked on a thread of their own while a
    // regular file is read and its lines found (with one job, in turn, on
    // this thread); what is not a regular file (a pipe, standard input) is
    // read only once the options are found good. The messages keep their
    // order: the options' refusal, then the file's.
    std::packaged_task<std::optional<std::string>()> check(
        [&] { return refusal_of_options(checking_engine.emplace(), *options.spec); });
    std::future<std::optional<std::string>> refusal = check.get_future();
    std::jthread checker;  // joined before check ends
    if (command.jobs > 1) {
      // A thread the system refuses leaves the check to this one.
      try {
        checker = start_elsewhere([&check] { check(); });
      } catch (const std::system_error&) {
      }
    }
    if (!checker.joinable()) check();
    if (!regular) refusal.wait();
    FileText read = read_all(command.case_file);
    if (!read.failure) {
      text = std::move(read.text);
      lines.emplace(text, command.case_file == "-" ? "standard input" : command.case_file, *options.spec);
    }
    if (const auto refused = refusal.get()) return report_all({*refused}, exit_status::bad_input);
    if (read.failure) return report_all({*read.failure}, exit_status::bad_input);
    if (!lines->header_errors().empty()) return report_all(lines->header_errors(), exit_status::bad_input);
  }
  const std::size_t case_count = lines ? lines->size() : 1;

  int status = exit_status::ok;
  try {
    if (!command.output_file.empty()) remove_temporary_file_on_signal();
    Output output = command.output_file.empty() ? Output::standard_output() : Output::file(command.output_file);
    // The one case of the options, when refused, gives no output at all.
    bool header_due = true;
    auto write_header = [&] {
      if (header_due) output.write(output_header(command.layout));
      header_due = false;
    };
    if (!command.case_file.empty()) write_header();

    const std::size_t jobs = pool ? pool->jobs() : std::max<std::size_t>(1, std::min(command.jobs, case_count));
    // Each worker's engine, made by the worker on its first case: an engine
    // holds some hundred kilobytes of kept work, whose fresh pages the
    // workers then touch side by side rather than this thread all before.
    std::vector<std::optional<Engine>> engines(jobs);
    engines[0] = std::move(checking_engine);
    // A finished case waiting for its turn: its lines held in its worker's
    // text blocks, its messages and its status.
    struct Finished {
      TextBlocks::Held rows;
      std::vector<std::string> messages;
      int status;
    };
    std::vector<TextBlocks> texts(jobs);
    ResultSlots<Finished> outcomes(case_count);
    Progress progress(case_count, isatty(STDERR_FILENO) == 1);
    // A single case's lines are written as its rows come, never held whole,
    // its rows computed beside the writing unless one thread is asked for;
    // the cases of a file are held each until its turn. A case's messages
    // follow its lines.
    TextSink stream_lines;
    const bool compute_beside = case_count == 1 && command.jobs > 1;
    if (case_count == 1) {
      stream_lines = [&](std::string_view rows_text) {
        write_header();
        output.write(rows_text);
      };
    }
    const ComputeItem compute = [&](std::size_t worker, std::size_t item) {
      const CaseEntry entry = lines ? lines->entry(item) : options;
      std::optional<Engine>& engine = engines[worker];
      if (!engine) engine.emplace();
      CaseOutcome outcome =
          entry.spec ? compute_case(*engine, *entry.spec, command.layout, stream_lines, compute_beside)
                     : refused_case(entry);
      const std::size_t bytes = outcome.rows.size();
      outcomes.put(item,
                   Finished{texts[worker].hold(std::move(outcome.rows)), std::move(outcome.messages), outcome.status});
      return bytes;
    };
    const auto deliver = [&](std::size_t item) {
      const Finished outcome = outcomes.take(item);
      if (outcome.status != exit_status::bad_input) write_header();
      output.write(outcome.rows.text);
      if (!outcome.messages.empty()) {
        output.flush();
        progress.clear();
        report_all(outcome.messages, 0);
      }
      status = std::max(status, outcome.status);
    };
    const auto tick = [&](std::size_t delivered) { progress.update(delivered); };
    if (pool) pool->run(case_count, compute, deliver, tick);
    else run_jobs(case_count, jobs, compute, deliver, tick);
    progress.clear();
    // A refused case leaves an earlier file of that name as it was.
    if (!header_due) {
      output.commit();
      end_process(status);
    }
  } catch (const OutputError& failure) {
    report(failure.what());
    return exit_status::output_failed;
  }
  return status;
}

}  // namespace terra::batch
