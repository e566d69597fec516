#include "batch/run_batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <system_error>
#include <fstream>
#include <iostream>
#include <optional>
#include <sstream>

#include "batch/case_list.hpp"
#include "batch/command_line.hpp"
#include "batch/compute_case.hpp"
#include "batch/job_pool.hpp"
#include "batch/output_file.hpp"
#include "batch/progress.hpp"
#include "batch/text_blocks.hpp"

namespace terra::batch {
namespace {

void report(const std::string& message) { std::cerr << "terra-batch: " << message << '\n' << std::flush; }

int report_all(const std::vector<std::string>& messages, int status) {
  for (const std::string& message : messages) report(message);
  return status;
}

// The whole text of a stream, or none after a message. A failed read (a
// directory, an I/O error) throws from inside the stream's buffer. Read in
// blocks (a character at a time, a file of ten thousand cases takes
// milliseconds), into room for the size expected, where it is known.
std::optional<std::string> read_text(std::istream& in, const std::string& what, std::size_t expected_size = 0) {
  try {
    std::string text;
    text.reserve(expected_size);
    std::streambuf& buffer = *in.rdbuf();
    char block[1 << 16];
    for (std::streamsize got; (got = buffer.sgetn(block, sizeof block)) > 0;)
      text.append(block, static_cast<std::size_t>(got));
    if (!in.bad()) return text;
    report("cannot read " + what);
  } catch (const std::ios_base::failure& failure) {
    report("cannot read " + what + ": " + failure.code().message());
  }
  return std::nullopt;
}

// The whole text of the case file, or none after a message.
std::optional<std::string> read_all(const std::string& name) {
  if (name == "-") return read_text(std::cin, "standard input");
  std::ifstream file(name, std::ios::binary);
  if (!file) return report("cannot read " + name + ": " + std::strerror(errno)), std::nullopt;
  // No size for what is not a regular file (a directory, a pipe).
  std::error_code not_regular;
  const std::uintmax_t size = std::filesystem::file_size(name, not_regular);
  return read_text(file, name, not_regular ? 0 : static_cast<std::size_t>(size));
}

// The refusal of the options' own values, which every line would repeat.
std::optional<std::string> refusal_of_options(const CaseRequest& spec) {
  Engine engine;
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
  std::optional<std::string> text;
  std::optional<CaseLines> lines;
  if (!command.case_file.empty()) {
    if (const auto refusal = refusal_of_options(*options.spec)) return report_all({*refusal}, exit_status::bad_input);
    text = read_all(command.case_file);
    if (!text) return exit_status::bad_input;
    const std::string name = command.case_file == "-" ? "standard input" : command.case_file;
    lines.emplace(*text, name, *options.spec);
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

    const std::size_t jobs = std::max<std::size_t>(1, std::min(command.jobs, case_count));
    // Each worker's engine, made by the worker on its first case: an engine
    // holds some hundred kilobytes of kept work, whose fresh pages the
    // workers then touch side by side rather than this thread all before.
    std::vector<std::optional<Engine>> engines(jobs);
    // A finished case waiting for its turn: its lines held in its worker's
    // text blocks, its messages and its status.
    struct Finished {
      TextBlocks::Held rows;
      std::vector<std::string> messages;
      int status;
    };
    std::vector<TextBlocks> texts(jobs);
    std::vector<std::optional<Finished>> outcomes(case_count);
    Progress progress(case_count, isatty(STDERR_FILENO) == 1);
    // A single case's lines are written as its rows come, never held whole,
    // its rows computed beside the writing unless one thread is asked for;
    // the cases of a file are held each until its turn. A case's messages
    // follow its lines.
    TextSink stream_lines;
    const bool compute_beside = case_count == 1 && command.jobs > 1;
    if (case_count == 1) {
      stream_lines = [&](std::string_view lines) {
        write_header();
        output.write(lines);
      };
    }
    run_jobs(
        case_count, jobs,
        [&](std::size_t worker, std::size_t item) {
          const CaseEntry entry = lines ? lines->entry(item) : options;
          std::optional<Engine>& engine = engines[worker];
          if (!engine) engine.emplace();
          CaseOutcome outcome =
              entry.spec ? compute_case(*engine, *entry.spec, command.layout, stream_lines, compute_beside)
                         : refused_case(entry);
          const std::size_t bytes = outcome.rows.size();
          outcomes[item] = Finished{texts[worker].hold(std::move(outcome.rows)), std::move(outcome.messages), outcome.status};
          return bytes;
        },
        [&](std::size_t item) {
          const Finished outcome = *std::exchange(outcomes[item], std::nullopt);
          if (outcome.status != exit_status::bad_input) write_header();
          output.write(outcome.rows.text);
          if (!outcome.messages.empty()) {
            output.flush();
            progress.clear();
            report_all(outcome.messages, 0);
          }
          status = std::max(status, outcome.status);
        },
        [&](std::size_t delivered) { progress.update(delivered); });
    progress.clear();
    // A refused case leaves an earlier file of that name as it was.
    if (!header_due) output.commit();
  } catch (const OutputError& failure) {
    report(failure.what());
    return exit_status::output_failed;
  }
  return status;
}

}  // namespace terra::batch
