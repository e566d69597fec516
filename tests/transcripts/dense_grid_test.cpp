// Nothing changes but the rows that methods 2, 5 and 6 compute again in
// extended precision: on the dense grid of support/dense_grid.hpp, and on the
// sweep of the stated range of support/range_sweep.hpp, every table
// prints exactly the lines it printed before that recomputation existed,
// except at the distances where it is taken. tests/data/dense_grid_digests.txt
// holds, for each table in order, the FNV-1a digest of its lines as the
// program built from the commit before that recomputation (ae10bae) printed
// them, leaving out the lines of the distances this build recomputes.
//
// To regenerate the file (after a change of where the extended path is
// taken), build the program of that commit and run this test with
// TERRA_DENSE_GRID_BASELINE set to that program and TERRA_DENSE_GRID_DIGESTS
// to the file to write: it then runs the baseline on every session and writes
// the digests before it compares.
#include <gtest/gtest.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <map>
#include <memory>
#include <sstream>
#include <string>
#include <vector>

#include "support/dense_grid.hpp"
#include "support/program_process.hpp"
#include "support/range_sweep.hpp"
#include "support/table_rows.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/console.hpp"

namespace terra {
namespace {

using testing::TableLines;

// One table as this build prints it, and which of its distances took the
// extended path.
struct TableRun {
  TableLines lines;
  std::vector<bool> extended;
  std::vector<int> method;
};

// A session of the dialog in this process, table by table as the main loop
// runs it (the menu text aside), with the method state read after each distance.
std::vector<TableRun> run_session(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream out;
  std::vector<TableRun> tables;
  auto run = std::make_unique<Run>();
  console::Console console(in, out, false);
  run->inputs.menu_choice = 2;
  try {
    for (;;) {
      parameter_dialog(run->inputs.menu_choice, *run, console);
      console.flush();
      const std::size_t start = out.str().size();
      TableRun& table = tables.emplace_back();
      try {
        run_table(*run, console, [&] {
          write_row(*run, console);
          table.extended.push_back(extended_path_taken(*run));
          table.method.push_back(static_cast<int>(run->norm.method_code));
          return true;
        });
      } catch (const console::ProgramExit&) {
      }
      console.flush();
      table.lines = testing::group_by_distance(testing::screen_lines(out.str().substr(start)));
      if (console.read_list({run->inputs.menu_choice}) != console::ReadOutcome::ok) break;
      if (run->inputs.menu_choice >= 3) break;
    }
  } catch (const console::ProgramExit&) {
  }
  return tables;
}

// The digest of a table's lines without those of the recomputed distances.
uint32_t kept_digest(const TableLines& lines, const std::vector<bool>& extended) {
  TableLines kept;
  for (std::size_t d = 0; d < lines.size(); ++d) {
    if (d >= extended.size() || !extended[d]) kept.push_back(lines[d]);
  }
  return testing::digest(kept);
}

// One line per session: the digests of its tables in order, in hexadecimal.
std::vector<std::vector<uint32_t>> read_digests(const std::string& path) {
  std::ifstream file(path);
  EXPECT_TRUE(file) << path;
  std::vector<std::vector<uint32_t>> sessions;
  std::string line;
  while (std::getline(file, line)) {
    if (line.empty() || line[0] == '#') continue;
    std::istringstream fields(line);
    std::vector<uint32_t>& tables = sessions.emplace_back();
    for (uint32_t d; fields >> std::hex >> d;) tables.push_back(d);
    EXPECT_TRUE(fields.eof()) << "malformed digest line: " << line;
  }
  return sessions;
}

std::string hex(uint32_t x) {
  char text[9];
  std::snprintf(text, sizeof text, "%08x", x);
  return text;
}

// Runs the baseline program on every session and writes its digests.
void write_baseline(const std::string& program, const std::string& path,
                    const std::vector<testing::GridSession>& sessions) {
  std::ofstream file(path);
  file << "# FNV-1a digests of the tables of the dense grid (tests/support/dense_grid.hpp) and of the\n"
          "# range sweep (tests/support/range_sweep.hpp) as printed before any distance was computed again\n"
          "# in extended precision (commit ae10bae), without the lines of the distances that are now\n"
          "# recomputed: one line per session, a digest per table. Written by\n"
          "# tests/transcripts/dense_grid_test.cpp (see there).\n";
  for (const testing::GridSession& session : sessions) {
    testing::ProcessSetup setup;
    setup.typed = session.typed;
    setup.program = program;
    const testing::ProcessResult result = testing::run_process(setup);
    const std::vector<TableLines> baseline = testing::output_tables(result.out);
    const std::vector<TableRun> current = run_session(session.typed);
    ASSERT_EQ(baseline.size(), current.size()) << session.name;
    for (std::size_t t = 0; t < baseline.size(); ++t) {
      file << (t ? " " : "") << hex(kept_digest(baseline[t], current[t].extended));
    }
    file << "\n";
  }
}

// The dense grid's sessions, then those of the range sweep.
std::vector<testing::GridSession> all_sessions() {
  std::vector<testing::GridSession> sessions = testing::dense_grid_sessions();
  for (const testing::SweepCase& c : testing::sweep_cases()) {
    sessions.push_back({"range sweep, " + c.name, c.typed, testing::sweep_tables_per_case});
  }
  return sessions;
}

TEST(DenseGrid, NoByteChangesExceptWhereTheExtendedPathIsTaken) {
  const std::vector<testing::GridSession> sessions = all_sessions();
  std::string path = std::string(TERRA_TEST_DATA_DIR) + "/dense_grid_digests.txt";
  const char* baseline_program = std::getenv("TERRA_DENSE_GRID_BASELINE");
  const char* written = std::getenv("TERRA_DENSE_GRID_DIGESTS");
  if (baseline_program && written) {
    write_baseline(baseline_program, written, sessions);
    path = written;
  }
  const std::vector<std::vector<uint32_t>> baseline = read_digests(path);
  ASSERT_EQ(baseline.size(), sessions.size()) << path;

  std::size_t tables_seen = 0, rows = 0, recomputed = 0;
  std::map<int, int> recomputed_by_method;
  for (std::size_t s = 0; s < sessions.size(); ++s) {
    const std::vector<TableRun> tables = run_session(sessions[s].typed);
    ASSERT_EQ(tables.size(), static_cast<std::size_t>(sessions[s].tables)) << sessions[s].name;
    ASSERT_EQ(baseline[s].size(), tables.size()) << sessions[s].name;
    for (std::size_t t = 0; t < tables.size(); ++t) {
      const TableRun& table = tables[t];
      const std::string name = sessions[s].name + ", table " + std::to_string(t + 1);
      EXPECT_EQ(hex(kept_digest(table.lines, table.extended)), hex(baseline[s][t])) << name;
      for (std::size_t d = 0; d < table.extended.size(); ++d) {
        if (!table.extended[d]) continue;
        ++recomputed;
        ++recomputed_by_method[table.method[d]];
        std::printf("extended path, method %d: %s: %s\n", table.method[d], name.c_str(), table.lines[d].back().c_str());
      }
      rows += table.extended.size();
      ++tables_seen;
    }
  }
  std::printf("%zu tables, %zu rows; the extended path taken at %zu rows:", tables_seen, rows, recomputed);
  for (const auto& [method, count] : recomputed_by_method) std::printf(" %d by method %d", count, method);
  std::printf("\n");
}

}  // namespace
}  // namespace terra
