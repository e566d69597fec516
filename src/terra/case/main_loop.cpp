#include <istream>
#include <memory>
#include <ostream>

#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/console/format.hpp"
#include "terra/diffraction/method_4.hpp"
#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/flatearth/method_1.hpp"
#include "terra/flatearth/method_2_3.hpp"
#include "terra/regime/select_method.hpp"

namespace terra {
namespace {

using namespace console;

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

// distance, field strength, transmission loss, free-space loss
const Format row{skip(10), F(9, 2), skip(1), F(8, 1), skip(8), F(6, 1), skip(8), F(7, 2)};

// The last distance of a table whose increment no longer moves the stored distance.
const Format distance_stalled{lit(" THE INCREMENT NO LONGER ADVANCES THE DISTANCE BEYOND"), F(9, 2),
                              lit(" KM: THE TABLE ENDS THERE.")};

// Runs the one method routine of the chosen method code.
void compute_attenuation(Run& run, Console& console) {
  RunControl& control = run.control;
  switch (run.norm.method_code) {
    case 1: return calc_method_1(run.atten_w, run.path, run.refl, console);
    case 2:
    case 3: return calc_method_2_3(run.atten_w, run.norm, run.path, console);
    case 4: return calc_method_4(run.atten_w, control.flag_m4, run.norm, run.method_4);
    case 5: return calc_method_5(run.atten_w, control.flag_m5, run.norm, run.method_5, run.airy, console);
    default:
      return calc_method_6(run.atten_w, control.flag_m6, run.norm, run.path, run.method_6, run.airy, run.refl,
                           console);
  }
}

// The decibel values of the current distance and its row.
void write_row(const Run& run, Console& console) {
  const RunControl& control = run.control;
  const Real d_km = run.path.d_km;
  const Real db_dist = 20.0L * log10(d_km);
  // Free-space loss between isotropic antennas: 20 log10 f(MHz) + 20 log10 d(km) + 32.45 dB.
  const Ext s = (control.db_freq + db_dist) + 32.45f;
  const Real fs_loss_db = s;
  const Ext w_abs = abs(CExt(run.atten_w));
  if (w_abs == 0) {
    // A field below the single-precision range has no decibel value.
    console.write(row, {d_km, Value::unshowable(), Value::unshowable(), fs_loss_db});
    return;
  }
  const Real db_atten = 20.0L * log10l(w_abs);
  const Real e_dbu = (control.e0_dbu + db_atten) - db_dist;
  const Real tx_loss_db = (s - db_atten) - 6.02f;
  console.write(row, {d_km, e_dbu, tx_loss_db, fs_loss_db});
}

void run_table(Run& run, Console& console) {
  PathParams& path = run.path;
  const RunControl& control = run.control;
  path.d_km = control.d_min_km;
  for (;;) {
    compute_distance(run, console);
    write_row(run, console);
    // The distance accumulates in single precision; the test uses the unrounded sum.
    const Ext next = path.d_km + control.d_step_km;
    const Real previous = path.d_km;
    path.d_km = next;
    if (next > control.d_max_km) return;
    // An increment below the resolution of the stored distance would repeat
    // this row for ever: the table ends instead, and says so.
    if (path.d_km == previous) {
      console.write(distance_stalled, {previous});
      return;
    }
  }
}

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

void compute_distance(Run& run, Console& console) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  path.theta = path.d_km / path.a_eff_km;
  norm.x_dist = norm.m_param * path.theta;
  select_method(run.control.flag_m5, norm);
  compute_attenuation(run, console);
}

void main_loop(Run& run, Console& console) {
  run.path.ipol = 1;
  run.control.d_min_km = 10.0f;
  run.control.d_max_km = 100.0f;
  run.control.d_step_km = 10.0f;
  console.write(banner);
  run.inputs.menu_choice = 2;
  for (;;) {
    parameter_dialog(run.inputs.menu_choice, run, console);
    run_table(run, console);
    ask_menu(run.inputs.menu_choice, console);
    if (run.inputs.menu_choice >= 3) console.stop();
  }
}

int run_program(std::istream& in, std::ostream& out, bool interactive) {
  Console console(in, out, interactive);
  console.register_for_fault_report();
  auto run = std::make_unique<Run>();
  try {
    main_loop(*run, console);
  } catch (const ProgramExit& exit) {
    return exit.status;
  }
}

}  // namespace terra
