#pragma once

#include <string>
#include <vector>

#include "terra/terra.hpp"

namespace terra::testing {

// The screen lines of each table of a session: from the line after the
// column headers up to the menu (without its leading empty line) or the stop.
using TableLines = std::vector<std::string>;

// A table of the engine as the console shows it: each row's diagnostic lines,
// then the row's text (table_text.hpp); at the end the stop lines.
TableLines table_lines(const Table& table);

// The tables as the console program wrote them in a session's output.
std::vector<TableLines> console_tables(const std::string& output);

// The same session with every table computed by the public engine: the
// dialog reads each pass's answers from typed, the engine gets the values the
// dialog stored (a new case, or new heights) and the pass's distances. A
// table the engine ends early ends the session, as the program's does.
std::vector<Table> engine_session(const std::string& typed);

// The tables of engine_session, each through table_lines.
std::vector<TableLines> engine_tables(const std::string& typed);

}  // namespace terra::testing
