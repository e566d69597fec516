#include "batch/run/run_batch.hpp"

#include <unistd.h>

#include <algorithm>
#include <iostream>
#include <new>
#include <optional>
#include <string>
#include <vector>

#include "batch/compute/compute_case.hpp"
#include "batch/input/case_list.hpp"
#include "batch/input/command_line.hpp"
#include "batch/input/file_text.hpp"
#include "batch/output/output_file.hpp"
#include "batch/output/utf8_text.hpp"
#include "batch/run/in_order.hpp"

namespace terra::batch {
namespace {

// A message on standard error, every line of it visible text.
void report(const std::string& message) {
  std::string line = "terra-batch: ";
  append_visible(line, message, true);
  std::cerr << line << '\n' << std::flush;
}

int report_all(const std::vector<std::string>& messages, int status) {
  for (const std::string& message : messages) report(message);
  return status;
}

// The refusal of the options' own values, which every line of a file would
// repeat.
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

// The cases of a run, computed and written in input order: the one case of
// the options, or those of a file's lines, each line read on the thread
// that computes its case.
class BatchRun {
 public:
  BatchRun(const Command& command, const CaseEntry& options, const CaseLines* lines, const RunSettings& settings)
      : command_(command),
        options_(options),
        lines_(lines),
        output_(command.output_file.empty() ? Output::standard_output() : Output::file(command.output_file)),
        progress_(case_count(), isatty(STDERR_FILENO) == 1, settings.progress_delay) {}

  // Writes every case and returns the exit status; throws OutputError.
  int run() {
    if (lines_) write_header();
    if (case_count() == 1) run_single();
    else run_many();
    progress_.clear();
    // A refused case leaves an earlier file of that name as it was.
    if (!header_due_) output_.commit();
    return status_;
  }

 private:
  std::size_t case_count() const { return lines_ ? lines_->size() : 1; }

  // The one case of the options, when refused, gives no output at all.
  void write_header() {
    if (header_due_) output_.write(output_header(command_.layout));
    header_due_ = false;
  }

  CaseOutcome outcome(Engine& engine, std::size_t item, const TextSink& take_block = {},
                      bool compute_beside = false) const {
    const CaseEntry entry = lines_ ? lines_->entry(item) : options_;
    return entry.spec ? compute_case(engine, *entry.spec, command_.layout, take_block, compute_beside)
                      : refused_case(entry);
  }

  // A case's rows, then its messages, which follow them on standard error.
  void deliver(std::string_view rows, const std::vector<std::string>& messages, int status) {
    if (status != exit_status::bad_input) write_header();
    output_.write(rows);
    if (!messages.empty()) {
      output_.flush();
      progress_.clear();
      report_all(messages, 0);
    }
    status_ = std::max(status_, status);
  }

  // A single case's lines are written as its rows come, never held whole,
  // its rows computed beside the writing unless one thread is asked for.
  void run_single() {
    Engine engine;
    const TextSink write_lines = [this](std::string_view lines) {
      write_header();
      output_.write(lines);
    };
    const CaseOutcome single = outcome(engine, 0, write_lines, command_.jobs > 1);
    deliver(single.rows, single.messages, single.status);
    progress_.update(1);
  }

  // Consecutive cases of a file as computed: their lines one after another,
  // held in one text made and freed a chunk at a time (a text for each short
  // case made on one thread and freed on another would contend for the
  // allocator's lock of the thread that made it), and where each case's
  // lines end, its messages and status.
  struct CaseEnd {
    std::size_t rows_end;
    std::vector<std::string> messages;
    int status;
  };
  struct Cases {
    std::string rows;
    std::vector<CaseEnd> ends;
  };

  Cases compute_cases(Engine& engine, std::size_t first, std::size_t end) const {
    Cases cases;
    for (std::size_t item = first; item < end; ++item) {
      CaseOutcome computed = outcome(engine, item);
      cases.rows += computed.rows;
      cases.ends.push_back({cases.rows.size(), std::move(computed.messages), computed.status});
    }
    return cases;
  }

  void deliver_cases(const Cases& cases) {
    std::size_t start = 0;
    for (const CaseEnd& end : cases.ends) {
      deliver(std::string_view(cases.rows).substr(start, end.rows_end - start), end.messages, end.status);
      start = end.rows_end;
    }
  }

  // The cases of a file, each held until its turn. Each worker makes its
  // engine on its first case.
  void run_many() {
    const std::size_t jobs = std::min(command_.jobs, case_count());
    std::vector<std::optional<Engine>> engines(jobs);
    InOrder<Cases>::run(
        case_count(), jobs,
        [&](std::size_t worker, std::size_t first, std::size_t end) {
          std::optional<Engine>& engine = engines[worker];
          if (!engine) engine.emplace();
          return compute_cases(*engine, first, end);
        },
        [this](std::size_t end, Cases&& cases) {
          deliver_cases(cases);
          progress_.update(end);
        },
        [](const Cases& cases) { return cases.rows.size(); });
  }

  const Command& command_;
  const CaseEntry& options_;
  const CaseLines* lines_;  // none for the case of the options
  Output output_;
  Progress progress_;
  bool header_due_ = true;
  int status_ = exit_status::ok;
};

}  // namespace

int run_batch(int argc, const char* const* argv, const RunSettings& settings) {
  const ParsedCommand parsed = parse_command_line(argc, argv);
  if (!parsed.command) return parsed.status;
  const Command& command = *parsed.command;
  const CaseEntry options = options_case(command);
  if (!options.spec) return report_all(options.errors, exit_status::bad_input);

  // A file's messages follow the options' refusal; a file that is not read
  // (standard input, a pipe) is left unread after it.
  std::string text;  // viewed by the lines
  std::optional<CaseLines> lines;
  if (!command.case_file.empty()) {
    if (const auto refused = refusal_of_options(*options.spec)) return report_all({*refused}, exit_status::bad_input);
    const std::string name = command.case_file == "-" ? "standard input" : command.case_file;
    try {
      FileText read = read_file_text(command.case_file);
      if (read.failure) return report_all({*read.failure}, exit_status::bad_input);
      text = std::move(read.text);
      lines.emplace(text, name, *options.spec);
    } catch (const std::bad_alloc&) {
      return report_all({"cannot read " + name + ": out of memory for its text"}, exit_status::bad_input);
    }
    if (!lines->header_errors().empty()) return report_all(lines->header_errors(), exit_status::bad_input);
  }

  try {
    if (!command.output_file.empty()) remove_temporary_file_on_signal();
    BatchRun run(command, options, lines ? &*lines : nullptr, settings);
    return run.run();
  } catch (const OutputError& failure) {
    report(failure.what());
    return exit_status::output_failed;
  }
}

}  // namespace terra::batch
