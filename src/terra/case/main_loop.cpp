/*
 * Runs the program from its banner to its exit status. run_program builds the console and the run
 * state, and main_loop then cycles through dialog, table and menu, with the menu answer steering
 * the next dialog pass. The loop has no return: a stop throws ProgramExit, which run_program turns
 * into the status.
 */
#include <istream>
#include <memory>
#include <ostream>

#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/format.hpp"
#include "terra/numeric/fault.hpp"

namespace terra {
namespace {

using namespace console;

// A record's first character is carriage control and is not shown, so texts begin with a blank.
const Format banner{slash(), lit(" TERRA COMPUTES RADIOWAVE PROPAGATION OVER A "),
                    lit("SMOOTH HOMOGENEOUS SPHERICAL EARTH"), slash(),
                    skip(5), lit("FOR FREQUENCIES BETWEEN .03 AND 30 MHZ"), slash(),
                    skip(5), lit("ANTENNA HEIGHTS FROM 0 TO 20 KM"), slash(),
                    skip(5), lit("AND PATH LENGTHS FROM 1 TO 10 000 KM."), slash(), slash(),
                    lit(" REQUESTS FOR INPUT SHOW THE CURRENT VALUE OF THE "),
                    lit("PARAMETER IN SQUARE BRACKETS."), slash(),
                    lit(" TO USE THIS VALUE , TYPE / <ENTER>."), slash()};

const Format menu{slash(), lit(" TO CHANGE ANTENNA HEIGHTS OR DISTANCES..ENTER 1"), slash(),
                  lit(" TO DO ANOTHER CASE......................ENTER 2"), slash(),
                  lit(" TO TERMINATE PROGRAM....................ENTER 3")};

// Shows the menu until an answer is read; an end of input stops the run.
void ask_menu(int32_t& menu_choice, Console& console) {
  for (;;) {
    console.write(menu);
    const ReadOutcome outcome = console.read_list({menu_choice});
    if (outcome == ReadOutcome::end_of_input) console.stop();
    if (outcome == ReadOutcome::ok) return;
  }
}

}  // namespace

void main_loop(Run& run, Console& console) {
  run.path.ipol = 1;
  run.control.d_min_km = 10.0f;
  run.control.d_max_km = 100.0f;
  run.control.d_step_km = 10.0f;
  console.write(banner);
  // The first dialog pass has no menu answer yet, so it starts as another case.
  run.inputs.menu_choice = 2;
  for (;;) {
    parameter_dialog(run.inputs.menu_choice, run, console);
    run_table(run, console, [&] {
      write_row(run, console);
      // Always true, so the range ends the table: 10 to 100 km in steps of 10 gives ten rows.
      return true;
    });
    ask_menu(run.inputs.menu_choice, console);
    // Answers below 1 are not refused here; they reach the dialog as typed.
    if (run.inputs.menu_choice >= 3) console.stop();
  }
}

int run_program(std::istream& in, std::ostream& out, bool interactive) {
  Console console(in, out, interactive);
  // Hands over the location of the console's buffer; the console's destructor withdraws it.
  console.register_for_fault_report();
  auto run = std::make_unique<Run>();
  try {
    main_loop(*run, console);
  } catch (const ProgramExit& exit) {
    return exit.status;
  } catch (const FaultRaised& raised) {
    report_fault(raised.fault);
  }
}

}  // namespace terra
