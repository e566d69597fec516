// Compares the consumer's rows (written exactly by consumer_tables) with the
// console program's tables of the same session, through the console's row
// format. Usage: terra_consumer_check SESSION_FILE ROWS_FILE
#include <fstream>
#include <iostream>
#include <sstream>
#include <string>

#include "support/engine_replay.hpp"
#include "support/scripted_run.hpp"

namespace {

// Reads in binary mode so that the session's bytes arrive without line-end translation.
std::string slurp(const char* path) {
  std::ifstream file(path, std::ios::binary);
  std::stringstream text;
  text << file.rdbuf();
  return text.str();
}

double exact(const std::string& field) { return std::stod(field); }  // reads the hexadecimal form exactly

// The tables of the rows file: "table STATUS", then "d e tx fs" a row.
std::vector<terra::Table> read_tables(const char* path) {
  std::ifstream file(path);
  std::vector<terra::Table> tables;
  std::string line;
  while (std::getline(file, line)) {
    std::istringstream fields(line);
    std::string first, e_dbu, tx_loss_db, fs_loss_db;
    fields >> first;
    if (first == "table") {
      int status = -1;
      fields >> status;
      // The new table becomes tables.back(), which takes the row lines that follow until the next
      // table line.
      tables.emplace_back().status = static_cast<terra::TableStatus>(status);
      continue;
    }
    // The first field is already read as the distance, so three more must follow. A row ahead of
    // the first table line has no table to join and throws as well.
    if (tables.empty() || !(fields >> e_dbu >> tx_loss_db >> fs_loss_db)) {
      throw std::runtime_error("malformed row: " + line);
    }
    terra::Row row{};
    row.d_km = exact(first);
    // The writer prints both dashes together, so testing the first one settles both values, and
    // they stay empty in the row.
    if (e_dbu != "-") {
      row.e_dbu = exact(e_dbu);
      row.tx_loss_db = exact(tx_loss_db);
    }
    row.fs_loss_db = exact(fs_loss_db);
    tables.back().rows.push_back(row);
  }
  return tables;
}

}  // namespace

// Exits with 0 when all tables agree, 1 on a difference and 2 on wrong usage.
int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: terra_consumer_check SESSION_FILE ROWS_FILE\n";
    return 2;
  }
  const std::string output = terra::testing::run_whole_program(slurp(argv[1])).output;
  const std::vector<terra::testing::TableLines> console = terra::testing::console_tables(output);
  const std::vector<terra::Table> consumer = read_tables(argv[2]);
  // Equal counts make consumer[t] valid for each t below. Two empty lists also fail, since a run
  // that compared nothing would otherwise pass.
  if (consumer.size() != console.size() || console.empty()) {
    std::cerr << "the consumer wrote " << consumer.size() << " tables, the console " << console.size() << "\n";
    return 1;
  }
  std::size_t rows = 0;
  for (std::size_t t = 0; t < console.size(); ++t) {
    if (consumer[t].status != terra::TableStatus::complete) {
      std::cerr << "table " << t + 1 << ": ended early\n";
      return 1;
    }
    const terra::testing::TableLines lines = terra::testing::table_lines(consumer[t]);
    if (lines != console[t]) {
      std::cerr << "table " << t + 1 << " differs from the console's\n";
      // Runs to the longer of the two tables and shows a missing line as empty: with 3 lines
      // against 5, the last two print as [] on the consumer's side.
      for (std::size_t i = 0; i < std::max(lines.size(), console[t].size()); ++i) {
        const std::string ours = i < lines.size() ? lines[i] : "", theirs = i < console[t].size() ? console[t][i] : "";
        if (ours != theirs) std::cerr << "  consumer [" << ours << "]\n  console  [" << theirs << "]\n";
      }
      return 1;
    }
    rows += consumer[t].rows.size();
  }
  std::cout << console.size() << " tables, " << rows << " rows equal the console's\n";
  return 0;
}
