/*
 * Runs one pass of the console dialog that fills a Run before its table is computed. Answers are
 * read straight into the run's own fields, so the values of the previous pass appear in the
 * prompts and the checks see what is stored. A new case is asked for and derived first; then come
 * the heights, their normalised values, the distances and the headers. That order matters, because
 * the heights are normalised with quantities of the case.
 */
#include "terra/case/dialog.hpp"

#include <array>
#include <functional>

#include "terra/case/case_quantities.hpp"
#include "terra/case/table.hpp"
#include "terra/case/validation.hpp"
#include "terra/case/report_formats.hpp"
#include "terra/console/format.hpp"

namespace terra {
namespace {

using namespace console;

// Prompts of a new-case pass.
const Format case_id_prompt{slash(), lit(" ENTER CASE ID (<21 CHAR.)")};
// The bracketed field shows the current value. The fields of a prompt must agree in number and
// order with the values its ask call passes to write.
const Format frequency_prompt{slash(), lit(" ENTER RADIO FREQUENCY IN MHZ. ["), F(8, 3), lit("]")};
const Format power_prompt{lit(" ENTER EFFECTIVE RADIATED POWER, IN KW. ["), F(7, 2), lit("]")};
const Format polarisation_prompt{slash(), lit(" FOR VERTICAL POLARIZATION---ENTER 1"), slash(),
                                 lit(" FOR HORIZONTAL POLARIZATION-ENTER 2. ["), I(1), lit("]")};
const Format radius_prompt{lit(" ENTER (EFFECTIVE EARTH RADIUS)/(EARTH RADIUS).      ["), F(5, 3), lit("]")};
const Format conductivity_prompt{lit(" ENTER GROUND CONDUCTIVITY IN S/M. ["), F(6, 4), lit("]")};
const Format permittivity_prompt{lit(" ENTER GROUND DIELECTRIC CONSTANT RELATIVE TO"), lit(" FREE SPACE.  ["),
                                 F(4, 1), lit("]")};

// Prompts of every pass.
const Format lower_height_prompt{slash(), lit(" ENTER LOWER ANTENNA HEIGHT IN METERS. ["), F(7, 1), lit("]")};
const Format upper_height_prompt{slash(), lit(" ENTER HIGHER ANTENNA HEIGHT IN METERS. ["), F(7, 1), lit("]")};
const Format distance_prompt{slash(), lit(" ENTER DISTANCE MIN, INCREMENT, MAX--IN KM. ["), F(5, 1), lit(","),
                             F(5, 1), lit(","), F(6, 1), lit("]")};


// One prompt: written (showing the current values) and read until the stored
// values pass the check. A read error repeats the prompt, and so does an end
// of input that leaves a value the check rejects (a rejected answer stays
// stored): at the keyboard the next answer may mend it, but once the input
// has ended for good nothing can, and the run stops rather than compute
// with a value the dialog has refused.
void ask(Console& console, const std::function<void()>& show_prompt, std::initializer_list<ListTarget> targets,
         const std::function<bool()>& accepted) {
  for (;;) {
    show_prompt();
    const ReadOutcome outcome = console.read_list(targets);
    // Skips the check after a read error, so that an unreadable answer is not taken as consent to
    // stored values that happen to be valid.
    if (outcome == ReadOutcome::error) continue;
    // Tested before the end of input, so an input that ends while the stored values are valid
    // still lets the dialog go on.
    if (accepted()) return;
    if (outcome == ReadOutcome::end_of_input && console.input_exhausted()) console.stop();
  }
}

// Changes the inputs but none of the quantities derived from them, which stay those of the
// previous case until derive_case runs. The polarisation goes into PathParams, where derive_case
// looks for it.
void ask_case(CaseInputs& in, PathParams& path, Console& console) {
  console.write(case_id_prompt);
  // The limit of 20 characters matches the prompt's "<21". The text is taken without a check, so
  // it needs no ask loop.
  in.case_id = console.read_text(20);
  ask(console, [&] { console.write(frequency_prompt, {in.freq_mhz}); }, {in.freq_mhz},
      [&] { return valid_frequency(in.freq_mhz); });
  ask(console, [&] { console.write(power_prompt, {in.erp_kw}); }, {in.erp_kw}, [&] { return valid_power(in.erp_kw); });
  ask(console, [&] { console.write(polarisation_prompt, {path.ipol}); }, {path.ipol},
      [&] { return valid_polarisation(path.ipol); });
  ask(console, [&] { console.write(radius_prompt, {in.k_factor}); }, {in.k_factor},
      [&] { return valid_k_factor(in.k_factor); });
  ask(console, [&] { console.write(conductivity_prompt, {in.sigma_sm}); }, {in.sigma_sm},
      [&] { return valid_conductivity(in.sigma_sm); });
  ask(console, [&] { console.write(permittivity_prompt, {in.eps_r}); }, {in.eps_r},
      [&] { return valid_permittivity(in.eps_r); });
}

void ask_geometry(CaseInputs& in, Console& console) {
  ask(console, [&] { console.write(lower_height_prompt, {in.h_lower_m}); }, {in.h_lower_m},
      [&] { return valid_lower_height(in.h_lower_m); });
  // Comes after the lower height because the check compares the two: with a lower height of 10 m
  // stored, an answer of 5 m is asked for again.
  ask(console, [&] { console.write(upper_height_prompt, {in.h_upper_m}); }, {in.h_upper_m},
      [&] { return valid_upper_height(in.h_upper_m, in.h_lower_m); });
}

// Reads the three distances as one answer, so a refused minimum or increment repeats the whole
// prompt. The maximum takes no part in the check.
void ask_distances(RunControl& control, Console& console) {
  ask(console,
      [&] { console.write(distance_prompt, {control.d_min_km, control.d_step_km, control.d_max_km}); },
      {control.d_min_km, control.d_step_km, control.d_max_km},
      [&] { return valid_first_distance(control.d_min_km) && valid_distance_step(control.d_step_km); });
}

void write_headers(const CaseInputs& in, const PathParams& path, Console& console) {
  // The polarisation code 1 or 2 selects label 0 or 1. A pass that skips ask_case relies on the
  // code already stored being one of these.
  console.write(report_header, {std::string_view(in.case_id), in.freq_mhz, pol_label[path.ipol - 1], in.erp_kw,
                                in.sigma_sm, in.eps_r, in.k_factor, in.h_lower_m, in.h_upper_m});
  console.write(column_header);
}

}  // namespace

void parameter_dialog(const int32_t& menu_choice, Run& run, Console& console) {
  CaseInputs& in = run.inputs;
  RunControl& control = run.control;
  if (menu_choice == 2) {
    ask_case(in, run.path, console);
    derive_case(in, run);
  }
  start_pass(control);
  ask_geometry(in, console);
  // Needed on both kinds of pass, since y = k h / m uses the wave number and m left by the last
  // derive_case. At 100 MHz with a k factor of 4/3, m is about 207, so a height of 10 m gives y =
  // 20.96 / 207, about 0.10.
  derive_heights(in, run);
  ask_distances(control, console);
  write_headers(in, run.path, console);
}

}  // namespace terra
