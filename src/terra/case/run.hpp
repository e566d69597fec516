#pragma once

#include <iosfwd>

#include "terra/console/console.hpp"
#include "terra/diffraction/airy.hpp"
#include "terra/diffraction/method_4.hpp"
#include "terra/diffraction/method_5.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/flatearth/method_2_3.hpp"
#include "terra/flatearth/refl_geometry.hpp"
#include "terra/records/records.hpp"

namespace terra {

// Everything one run of the program holds: the case records, the result of
// the current distance and each method's kept work.
struct Run {
  CaseInputs inputs;
  RunControl control;
  NormParams norm;
  PathParams path;
  Complex atten_w;

  ReflGeom refl;
  AiryW airy;
  Method2State method_2;
  Method4Coefficients method_4;
  Method5Cache method_5;
  Method6State method_6;
};

// The whole program: banner, dialog, tables and menu until a stop. Returns
// the exit status (0 normal stop, 1 fatal input error).
int run_program(std::istream& in, std::ostream& out, bool interactive);

// The main loop on a given console and run state; ends by throwing
// console::ProgramExit.
[[noreturn]] void main_loop(Run& run, console::Console& console);

}  // namespace terra
