// The cases of the range sweep through terra-batch and through the dialog,
// each case a session of its own: the console-table output is the dialog's
// table byte for byte, diagnostic lines included, and every CSV number, read
// back as a single-precision value and written in the console's field, is
// the dialog's printed text. All six methods take part.
#include <gtest/gtest.h>

#include <algorithm>
#include <charconv>
#include <map>
#include <set>
#include <sstream>

#include "batch/input/csv.hpp"
#include "support/engine_replay.hpp"
#include "support/program_process.hpp"
#include "support/range_sweep.hpp"
#include "support/scripted_run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/line_recorder.hpp"

namespace terra::testing {
namespace {

// One table of a sweep session as a case of its own.
struct SweepTable {
  std::string csv_line;  // without the id
  std::string typed;     // a dialog session of this one table
};

std::vector<std::string> lines_of(const std::string& text) {
  std::vector<std::string> lines;
  std::istringstream in(text);
  for (std::string line; std::getline(in, line);) lines.push_back(line);
  return lines;
}

// A sweep session is the case's seven answers, then for each table the
// heights and the distances, with the menu answer 1 between tables and 3 at
// the end.
std::vector<SweepTable> sweep_tables() {
  std::vector<SweepTable> tables;
  for (const SweepCase& c : sweep_cases()) {
    const std::vector<std::string> typed = lines_of(c.typed);
    const std::string case_answers = typed[0] + "\n" + typed[1] + "\n" + typed[2] + "\n" + typed[3] + "\n" +
                                     typed[4] + "\n" + typed[5] + "\n" + typed[6] + "\n";
    const std::string case_columns =
        typed[1] + "," + typed[2] + "," + typed[3] + "," + typed[4] + "," + typed[5] + "," + typed[6];
    for (std::size_t i = 7; i + 2 < typed.size(); i += 4) {
      tables.push_back({case_columns + "," + typed[i] + "," + typed[i + 1] + "," + typed[i + 2],
                        case_answers + typed[i] + "\n" + typed[i + 1] + "\n" + typed[i + 2] + "\n3\n"});
      EXPECT_TRUE(typed[i + 3] == "1" || typed[i + 3] == "3") << c.name;
    }
  }
  EXPECT_EQ(tables.size(), sweep_cases().size() * sweep_tables_per_case);
  return tables;
}

std::string case_file(const std::vector<SweepTable>& tables) {
  std::string text = "id,freq,erp,pol,k,sigma,eps,h_lower,h_upper,d_min,d_step,d_max\n";
  for (std::size_t i = 0; i < tables.size(); ++i) text += std::to_string(i) + "," + tables[i].csv_line + "\n";
  return text;
}

// The batch's console tables, one for each case: the lines after each
// column header.
std::vector<TableLines> batch_tables(const std::string& output) {
  std::vector<TableLines> tables;
  for (const std::string& line : lines_of(output)) {
    if (line.find("HALO CALCULATION FOR") != std::string::npos) {
      tables.emplace_back();
    } else if (!tables.empty() && !tables.back().empty()) {
      tables.back().push_back(line);
    } else if (line.find("DIS,KM") != std::string::npos) {
      tables.back().push_back(line);
    }
  }
  for (TableLines& table : tables) {
    if (!table.empty()) table.erase(table.begin());  // the column header
    if (!table.empty() && table.back().empty()) table.pop_back();  // the empty line before the next header
  }
  return tables;
}

float read_back(const std::string& text) {
  float value = 0;
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  EXPECT_TRUE(error == std::errc() && end == text.data() + text.size()) << text;
  return value;
}

// A CSV row written in the console's row format from its numbers read back.
std::string console_row(const std::vector<std::string>& fields) {
  console::LineRecorder screen;
  const float d_km = read_back(fields[1]), fs_loss_db = read_back(fields[4]);
  if (fields[2].empty()) {
    screen.write(table_row, {d_km, console::Value::unshowable(), console::Value::unshowable(), fs_loss_db});
  } else {
    screen.write(table_row, {d_km, read_back(fields[2]), read_back(fields[3]), fs_loss_db});
  }
  return screen.take_lines().at(0);
}

TEST(BatchVersusDialog, EverySweepCaseGivesTheDialogsTableAndItsPrintedDigits) {
  const std::vector<SweepTable> tables = sweep_tables();
  const std::string cases = case_file(tables);
  const ProcessResult table_run = run_batch_process({"-", "--format", "table"}, cases);
  const ProcessResult csv_run = run_batch_process({"-"}, cases);
  ASSERT_EQ(table_run.status, 0) << table_run.err;
  ASSERT_EQ(csv_run.status, 0) << csv_run.err;

  const std::vector<TableLines> batch = batch_tables(table_run.out);
  ASSERT_EQ(batch.size(), tables.size());
  std::map<std::size_t, std::vector<std::vector<std::string>>> csv_rows;
  std::set<std::string> methods;
  const std::vector<std::string> csv_lines = lines_of(csv_run.out);
  for (std::size_t i = 1; i < csv_lines.size(); ++i) {
    std::vector<std::string> fields = batch::split_csv_line(csv_lines[i]);
    ASSERT_EQ(fields.size(), 10u) << csv_lines[i];
    methods.insert(fields[8]);
    csv_rows[std::stoul(fields[0])].push_back(std::move(fields));
  }
  EXPECT_EQ(methods, (std::set<std::string>{"1", "2", "3", "4", "5", "6"}));

  std::size_t rows = 0;
  for (std::size_t t = 0; t < tables.size(); ++t) {
    const std::vector<TableLines> dialog = console_tables(run_whole_program(tables[t].typed).output);
    ASSERT_EQ(dialog.size(), 1u) << tables[t].csv_line;
    EXPECT_EQ(batch[t], dialog[0]) << tables[t].csv_line;
    // Each row in turn, with any diagnostic lines of the dialog between them.
    auto next_line = dialog[0].begin();
    for (const std::vector<std::string>& fields : csv_rows[t]) {
      const std::string expected = console_row(fields);
      next_line = std::find(next_line, dialog[0].end(), expected);
      ASSERT_NE(next_line, dialog[0].end()) << tables[t].csv_line << ": " << expected;
      ++next_line;
      ++rows;
    }
  }
  EXPECT_EQ(rows, tables.size() * sweep_rows_per_table);
}

}  // namespace
}  // namespace terra::testing
