#pragma once

#include <cstdint>

#include "terra/case/run.hpp"
#include "terra/console/console.hpp"

namespace terra {

// The parameter dialog: a new-case pass (menu_choice 2) prompts for the whole
// case and derives the case quantities; any other value prompts only for the
// heights and distances. Sets the recompute flags and prints the report and
// column headers of the table that follows.
void parameter_dialog(const int32_t& menu_choice, Run& run, console::Console& console);

}  // namespace terra
