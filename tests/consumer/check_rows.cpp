// Compares the consumer's rows (written exactly by consumer_tables) with the
// console program's tables of the same session, through the console's row
// format, and the rows' text that the consumer wrote with the installed
// table_text.hpp with the console's lines. Usage: terra_consumer_check
// SESSION_FILE ROWS_FILE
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

struct ConsumerTable {
  terra::Table table;
  terra::testing::TableLines text;  // the rows' text
};

// The tables of the rows file: "table STATUS", then "d e tx fs" a row, each
// followed by "|" and the row's text.
std::vector<ConsumerTable> read_tables(const char* path) {
  std::ifstream file(path);
  std::vector<ConsumerTable> tables;
  std::string line;
  while (std::getline(file, line)) {
    if (line.starts_with("|") && !tables.empty()) {
      tables.back().text.push_back(line.substr(1));
      continue;
    }
    std::istringstream fields(line);
    std::string first, e_dbu, tx_loss_db, fs_loss_db;
    fields >> first;
    if (first == "table") {
      int status = -1;
      fields >> status;
      tables.emplace_back().table.status = static_cast<terra::TableStatus>(status);
      continue;
    }
    if (tables.empty() || !(fields >> e_dbu >> tx_loss_db >> fs_loss_db)) {
      throw std::runtime_error("malformed row: " + line);
    }
    terra::Row row{};
    row.d_km = exact(first);
    if (e_dbu != "-") {
      row.e_dbu = exact(e_dbu);
      row.tx_loss_db = exact(tx_loss_db);
    }
    row.fs_loss_db = exact(fs_loss_db);
    tables.back().table.rows.push_back(row);
  }
  return tables;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 3) {
    std::cerr << "usage: terra_consumer_check SESSION_FILE ROWS_FILE\n";
    return 2;
  }
  const std::string output = terra::testing::run_whole_program(slurp(argv[1])).output;
  const std::vector<terra::testing::TableLines> console = terra::testing::console_tables(output);
  const std::vector<ConsumerTable> consumer = read_tables(argv[2]);
  if (consumer.size() != console.size() || console.empty()) {
    std::cerr << "the consumer wrote " << consumer.size() << " tables, the console " << console.size() << "\n";
    return 1;
  }
  std::size_t rows = 0;
  for (std::size_t t = 0; t < console.size(); ++t) {
    if (consumer[t].table.status != terra::TableStatus::complete) {
      std::cerr << "table " << t + 1 << ": ended early\n";
      return 1;
    }
    const terra::testing::TableLines lines = terra::testing::table_lines(consumer[t].table);
    if (consumer[t].text != console[t]) {
      std::cerr << "table " << t + 1 << ": the consumer's text differs from the console's\n";
      return 1;
    }
    if (lines != console[t]) {
      std::cerr << "table " << t + 1 << " differs from the console's\n";
      for (std::size_t i = 0; i < std::max(lines.size(), console[t].size()); ++i) {
        const std::string ours = i < lines.size() ? lines[i] : "", theirs = i < console[t].size() ? console[t][i] : "";
        if (ours != theirs) std::cerr << "  consumer [" << ours << "]\n  console  [" << theirs << "]\n";
      }
      return 1;
    }
    rows += consumer[t].table.rows.size();
  }
  std::cout << console.size() << " tables, " << rows << " rows equal the console's\n";
  return 0;
}
