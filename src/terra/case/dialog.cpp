#include "terra/case/dialog.hpp"

#include <array>
#include <functional>

#include "terra/console/format.hpp"
#include "terra/regime/surface_impedance.hpp"

namespace terra {
namespace {

using namespace console;

// Prompts of a new-case pass.
const Format case_id_prompt{slash(), lit(" ENTER CASE ID (<21 CHAR.)")};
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

const Format report_header{slash(), skip(15), lit("HALO CALCULATION FOR "), A(20), slash(),
                           skip(4), lit("FREQUENCY ="), F(8, 3), lit(" MHZ, "), A(10),
                           lit(" POLARIZATION.   ERP ="), F(7, 2), lit(" KW"), slash(),
                           lit(" GROUND CONSTANTS: ("), F(6, 4), lit(","), F(4, 1),
                           lit("). (EFFECTIVE RADIUS)/(TRUE RADIUS) ="), F(6, 3), slash(),
                           skip(7), lit(" LOWER ANTENNA AT"), F(8, 1), lit(" M, HIGHER ANTENNA AT"), F(8, 1),
                           lit(" M"), slash()};
const Format column_header{skip(10), lit("  DIS,KM"), skip(5), lit("E, DBU"), skip(4), lit(" TX LOSS, DB "),
                           skip(3), lit("FS TX LOSS")};

const std::array<std::string_view, 2> pol_label{" VERTICAL ", "HORIZONTAL"};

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
    if (outcome == ReadOutcome::error) continue;
    if (accepted()) return;
    if (outcome == ReadOutcome::end_of_input && console.input_exhausted()) console.stop();
  }
}

void ask_case(CaseInputs& in, PathParams& path, Console& console) {
  console.write(case_id_prompt);
  in.case_id = console.read_text(20);
  // The frequency and the power enter logarithms: neither can be 0 or below.
  ask(console, [&] { console.write(frequency_prompt, {in.freq_mhz}); }, {in.freq_mhz},
      [&] { return in.freq_mhz > 0.0f; });
  ask(console, [&] { console.write(power_prompt, {in.erp_kw}); }, {in.erp_kw}, [&] { return in.erp_kw > 0.0f; });
  ask(console, [&] { console.write(polarisation_prompt, {path.ipol}); }, {path.ipol},
      [&] { return path.ipol >= 1 && path.ipol <= 2; });
  ask(console, [&] { console.write(radius_prompt, {in.k_factor}); }, {in.k_factor},
      [&] { return in.k_factor > 0.0f; });
  ask(console, [&] { console.write(conductivity_prompt, {in.sigma_sm}); }, {in.sigma_sm},
      [&] { return in.sigma_sm > 0.0f; });
  ask(console, [&] { console.write(permittivity_prompt, {in.eps_r}); }, {in.eps_r},
      [&] { return in.eps_r > 0.0f; });
}

// The quantities that depend on the case alone.
void derive_case(const CaseInputs& in, Run& run) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  RunControl& control = run.control;

  path.a_eff_km = in.k_factor * 6367.39f;
  const Ext k_wave = in.freq_mhz * 20.95844f;  // carried unrounded into m
  path.k_wave = k_wave;
  // m = (k a / 2)^(1/3) with the exponent held in single precision.
  norm.m_param = powl(k_wave * path.a_eff_km / 2.0L, 0.3333333f);
  control.e0_dbu = 10.0L * log10(in.erp_kw) + 109.54f;
  control.db_freq = 20.0L * log10(in.freq_mhz);
  path.eps_c = Complex(in.eps_r, -(in.sigma_sm * 18000.0L / in.freq_mhz));
  path.delta_imp = surface_impedance(path.eps_c, path.ipol, 1.0f);
  // q = -i m delta.
  const Ext q_im = -(norm.m_param * static_cast<Ext>(path.delta_imp.re));
  norm.q_imp = Complex(norm.m_param * static_cast<Ext>(path.delta_imp.im), q_im);
  norm.q_abs = sqrtl(static_cast<Ext>(norm.q_imp.re) * norm.q_imp.re + q_im * q_im);
  control.flag_m4 = 1;
  control.flag_m5 = 1;
}

void ask_geometry(CaseInputs& in, Console& console) {
  ask(console, [&] { console.write(lower_height_prompt, {in.h_lower_m}); }, {in.h_lower_m},
      [&] { return in.h_lower_m >= 0.0f; });
  ask(console, [&] { console.write(upper_height_prompt, {in.h_upper_m}); }, {in.h_upper_m},
      [&] { return in.h_upper_m >= in.h_lower_m; });
}

void derive_heights(const CaseInputs& in, Run& run) {
  PathParams& path = run.path;
  NormParams& norm = run.norm;
  path.h_lower_km = in.h_lower_m / 1000.0L;
  path.h_upper_km = in.h_upper_m / 1000.0L;
  norm.y_lower = path.k_wave * path.h_lower_km / norm.m_param;
  norm.y_upper = path.k_wave * path.h_upper_km / norm.m_param;
}

void ask_distances(RunControl& control, Console& console) {
  ask(console,
      [&] { console.write(distance_prompt, {control.d_min_km, control.d_step_km, control.d_max_km}); },
      {control.d_min_km, control.d_step_km, control.d_max_km},
      [&] { return control.d_min_km > 0.0f && control.d_step_km > 0.0f; });
}

void write_headers(const CaseInputs& in, const PathParams& path, Console& console) {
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
  if (control.flag_m5 == 3) control.flag_m5 = 2;
  control.flag_m6 = 1;
  ask_geometry(in, console);
  derive_heights(in, run);
  ask_distances(control, console);
  write_headers(in, run.path, console);
}

}  // namespace terra
