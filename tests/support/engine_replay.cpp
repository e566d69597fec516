#include "support/engine_replay.hpp"

#include <memory>
#include <sstream>

#include "support/table_rows.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/console/console.hpp"
#include "terra/table_text.hpp"
#include "terra/terra.hpp"

namespace terra::testing {
namespace {

Case case_of(const Run& run) {
  const CaseInputs& in = run.inputs;
  // The values are positional, so their order must match Case. The polarisation comes from the
  // path record, not from the inputs.
  return Case{in.freq_mhz.value(), in.erp_kw.value(), static_cast<Polarisation>(run.path.ipol),
              in.k_factor.value(), in.sigma_sm.value(), in.eps_r.value(),
              in.h_lower_m.value(), in.h_upper_m.value()};
}

}  // namespace

TableLines table_lines(const Table& table) {
  TableLines lines;
  for (const Row& row : table.rows) {
    lines.insert(lines.end(), row.diagnostics.begin(), row.diagnostics.end());
    std::string text;
    append_table_row(text, row.d_km, row.e_dbu, row.tx_loss_db, row.fs_loss_db);
    text.pop_back();  // its line feed
    lines.push_back(std::move(text));
  }
  lines.insert(lines.end(), table.stop_lines.begin(), table.stop_lines.end());
  return lines;
}

std::vector<TableLines> console_tables(const std::string& output) {
  const std::vector<std::string> lines = screen_lines(output);
  std::vector<TableLines> tables;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("DIS,KM") == std::string::npos) continue;
    TableLines table;
    // This loop advances the outer loop's i and ends on the menu or stop line, which the outer ++i
    // then steps over, so neither line enters the table.
    for (++i; i < lines.size(); ++i) {
      if (lines[i].starts_with("TO CHANGE ANTENNA HEIGHTS")) {
        table.pop_back();  // the empty line that opens the menu
        break;
      }
      if (lines[i].starts_with("Stop - Program terminated.")) break;
      table.push_back(lines[i]);
    }
    tables.push_back(std::move(table));
  }
  return tables;
}

std::vector<Table> engine_session(const std::string& typed) {
  std::istringstream in(typed);
  std::ostringstream dialog_screen, dialog_errors;
  console::Console console(in, dialog_screen, false, dialog_errors);
  auto run = std::make_unique<Run>();
  Engine engine;
  std::vector<Table> tables;
  // Starting at 2 makes the first pass a new case, so new_heights() is never called before
  // new_case().
  int32_t menu_choice = 2;
  try {
    for (;;) {
      parameter_dialog(menu_choice, *run, console);
      if (menu_choice == 2) {
        engine.new_case(case_of(*run));
      } else {
        engine.new_heights(run->inputs.h_lower_m.value(), run->inputs.h_upper_m.value());
      }
      const RunControl& control = run->control;
      tables.push_back(
          engine.table(DistanceRange{control.d_min_km.value(), control.d_step_km.value(), control.d_max_km.value()}));
      // Tested after the push, so a table that ended early is still returned, as the last one.
      if (tables.back().status != TableStatus::complete) break;
      // The menu: shown again after a read error; an end of input or 3 and above stops.
      console::ReadOutcome outcome;
      while ((outcome = console.read_list({menu_choice})) == console::ReadOutcome::error) {
      }
      if (outcome == console::ReadOutcome::end_of_input || menu_choice >= 3) break;
    }
  } catch (const console::ProgramExit&) {
    // The dialog met the end of the session.
  }
  return tables;
}

std::vector<TableLines> engine_tables(const std::string& typed) {
  std::vector<TableLines> lines;
  for (const Table& table : engine_session(typed)) lines.push_back(table_lines(table));
  return lines;
}

}  // namespace terra::testing
