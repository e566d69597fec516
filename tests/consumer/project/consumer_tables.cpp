// The tables of tests/consumer/session.in computed through the installed
// engine, each number written exactly (hexadecimal floating point), "-" for
// a decibel value that is absent, and each row's text as the console shows
// it on a line of its own after "|".
#include <cstdio>
#include <string>
#include <terra/table_text.hpp>
#include <terra/terra.hpp>

namespace {

void write_table(std::FILE* out, const terra::Table& table) {
  std::fprintf(out, "table %d\n", static_cast<int>(table.status));
  for (const terra::Row& row : table.rows) {
    std::fprintf(out, "%a ", row.d_km);
    if (row.e_dbu) {
      std::fprintf(out, "%a %a ", *row.e_dbu, *row.tx_loss_db);
    } else {
      std::fprintf(out, "- - ");
    }
    std::fprintf(out, "%a\n", row.fs_loss_db);
    std::string text;
    terra::append_table_row(text, row.d_km, row.e_dbu, row.tx_loss_db, row.fs_loss_db);
    std::fprintf(out, "|%s", text.c_str());
  }
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fprintf(stderr, "usage: consumer_tables ROWS_FILE\n");
    return 2;
  }
  std::FILE* out = std::fopen(argv[1], "w");
  if (out == nullptr) return 2;
  terra::Engine engine;
  // 1 MHz over sea water, both antennas on the ground.
  engine.new_case({.freq_mhz = 1, .sigma_sm = 5, .eps_r = 80});
  write_table(out, engine.table({10, 10, 1000}));
  // 30 MHz over land, antennas at 10 m and 100 m.
  engine.new_case({.freq_mhz = 30, .h_lower_m = 10, .h_upper_m = 100});
  write_table(out, engine.table({1, 1, 60}));
  // The start-up case from 1 km to 2000 km.
  engine.new_case({});
  write_table(out, engine.table({1, 37, 2000}));
  return std::fclose(out) == 0 ? 0 : 2;
}
