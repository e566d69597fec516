#pragma once

#include <cstdint>
#include <string>
#include <vector>

namespace terra::testing {

// A dense grid of the stated range: frequencies from 0.03 to 30 MHz, both
// polarisations, sea, land and dry ground, effective-radius factors 1 and 4/3,
// antenna heights from 0 to 20 km. Each session is one case with up to four
// tables per height pair: 1 to 40 km in steps of 1 km (the flat-earth
// methods); where they lie beyond 40 km, 0.7 to 0.85 of the line-of-sight
// range in steps of 0.5 % of it and 0.85 to 1 in steps of 0.25 % (the
// ray-optics limit, method 6 and method 5 beyond 0.9 of it); and 25 to
// 10 000 km in steps of 125 km.
struct GridSession {
  std::string name;
  std::string typed;  // the session's standard input, ending with the answer 3
  int tables;
};
std::vector<GridSession> dense_grid_sessions();

// The lines of one table as the screen shows them, from the line after the
// column header to the last line before the menu (or the end of the output),
// grouped by distance: each group holds the diagnostic lines written at that
// distance and then its row.
using DistanceLines = std::vector<std::string>;
using TableLines = std::vector<DistanceLines>;

// The screen lines of one table grouped by distance (leading empty lines and
// trailing ones dropped).
TableLines group_by_distance(const std::vector<std::string>& lines);

// The tables of a session's output, in order: the lines after each column
// header up to the menu.
std::vector<TableLines> output_tables(const std::string& out);

// FNV-1a digests (32 bits) of one distance's lines and of a whole table.
uint32_t digest(const DistanceLines& lines);
uint32_t digest(const TableLines& table);

}  // namespace terra::testing
