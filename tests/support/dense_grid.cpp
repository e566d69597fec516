/*
 * Writes the input of test sessions and cuts captured output back into tables for hashing.
 * dense_grid_sessions() crosses frequency, polarisation and ground into 78 sessions and asks
 * ranges() for the distance lines of each height pair, whose number varies with the line of sight.
 * In the other direction, output_tables() finds the tables in the screen text, group_by_distance()
 * closes a group at each data row, and digest() reduces lines to 32 bits.
 */
#include "support/dense_grid.hpp"

#include <cmath>
#include <iterator>
#include <sstream>

#include "support/table_rows.hpp"

namespace terra::testing {
namespace {

const char* const frequencies_mhz[] = {"0.03", "0.05", "0.1", "0.2", "0.5", "1", "2",
                                       "5",    "10",   "15",  "20",  "25",  "30"};
struct Ground {
  const char* name;
  const char* sigma_sm;
  const char* eps_r;
};
const Ground grounds[] = {{"sea", "5", "80"}, {"land", "0.01", "10"}, {"dry ground", "0.001", "4"}};
struct Heights {
  double lower_m, upper_m;
};
const Heights heights[] = {{0, 0},       {0, 1},         {1, 1},         {0, 10},        {2, 10},
                           {10, 100},    {0, 300},       {100, 1000},    {1000, 1000},   {0, 20000},
                           {1000, 10000}, {10000, 10000}, {10000, 20000}, {15000, 20000}, {20000, 20000}};

constexpr double radius_km = 6367.39;
constexpr double near_range_km = 40;

std::string number(double x) {
  std::ostringstream text;
  // Eight significant digits keep 1.333333 whole; the stream's default of six would type 1.33333.
  text.precision(8);
  text << x;
  return text.str();
}

// The distance ranges typed for one height pair.
std::vector<std::string> ranges(const Heights& h, double k_factor) {
  std::vector<std::string> typed{"1,1," + number(near_range_km)};
  const double a_km = k_factor * radius_km;
  // Each antenna adds its horizon distance sqrt(2 a h), with h turned from metres to km. For 0 and
  // 300 m at factor 1 that is 0 + sqrt(2 * 6367.39 * 0.3) = 61.81 km.
  const double los_km = std::sqrt(2 * a_km * h.lower_m / 1000) + std::sqrt(2 * a_km * h.upper_m / 1000);
  // Steps of 0.5 % of the line-of-sight range from 0.7 of it, then of 0.25 % from 0.85 to 1.
  const struct {
    double first, step;
    int steps;
  } bands[] = {{0.7, 0.005, 29}, {0.85, 0.0025, 60}};
  for (const auto& band : bands) {
    // A band that starts within the 1 to 40 km table is left out. For 10 and 100 m at factor
    // 1.333333 the line of sight is 54.24 km: the band from 37.97 km is skipped, the one from
    // 46.10 km kept.
    if (band.first * los_km <= near_range_km) continue;
    const double first = std::round(band.first * los_km * 100) / 100;
    const double step = std::round(band.step * los_km * 100) / 100;
    // The end lies half a step beyond the last wanted distance, so a small rounding error neither
    // loses that row nor adds one. A 61.81 km line of sight gives 43.27,0.31,52.415 for the first
    // band.
    typed.push_back(number(first) + "," + number(step) + "," + number(first + (band.steps + 0.5) * step));
  }
  typed.push_back("25,125,10000");
  return typed;
}

bool is_row(const std::string& line) { return line.size() > 10 && line.compare(0, 10, std::string(10, ' ')) == 0; }

uint32_t fnv1a(uint32_t hash, const std::string& text) {
  for (const unsigned char c : text) hash = (hash ^ c) * 16777619u;
  return hash;
}
constexpr uint32_t fnv_offset = 2166136261u;

}  // namespace

std::vector<GridSession> dense_grid_sessions() {
  std::vector<GridSession> sessions;
  int f = 0;
  for (const char* freq_mhz : frequencies_mhz) {
    // Flips per frequency, not per session: 0.03 MHz runs with factor 1, 0.05 MHz with 1.333333,
    // and the six sessions of a frequency share its factor.
    const bool standard_radius = f++ % 2 == 0;
    const double k_factor = standard_radius ? 1 : 1.333333;
    for (int ipol = 1; ipol <= 2; ++ipol) {
      for (const Ground& ground : grounds) {
        std::ostringstream typed;
        typed << "GRID\n" << freq_mhz << "\n1\n" << ipol << "\n" << number(k_factor) << "\n"
              << ground.sigma_sm << "\n" << ground.eps_r << "\n";
        int tables = 0;
        for (const Heights& h : heights) {
          for (const std::string& range : ranges(h, k_factor)) {
            if (tables++ > 0) typed << "1\n";  // menu: new heights and distances
            typed << number(h.lower_m) << "\n" << number(h.upper_m) << "\n" << range << "\n";
          }
        }
        typed << "3\n";
        sessions.push_back({std::string(freq_mhz) + " MHz, " + (ipol == 1 ? "vertical" : "horizontal") + ", " +
                                ground.name + ", k " + number(k_factor),
                            typed.str(), tables});
      }
    }
  }
  return sessions;
}

TableLines group_by_distance(const std::vector<std::string>& lines) {
  TableLines table;
  DistanceLines pending;
  for (const std::string& line : lines) {
    // Only empty lines ahead of the first kept line are dropped here; one that follows a row opens
    // the next group.
    if (pending.empty() && table.empty() && line.empty()) continue;
    pending.push_back(line);
    if (is_row(line)) {
      table.push_back(pending);
      pending.clear();
    }
  }
  // The lines after the last row (the empty line before the menu, or the
  // lines of a stop) belong to the table as a group of their own.
  while (!pending.empty() && pending.back().empty()) pending.pop_back();
  if (!pending.empty()) table.push_back(pending);
  return table;
}

std::vector<TableLines> output_tables(const std::string& out) {
  const std::vector<std::string> lines = screen_lines(out);
  std::vector<TableLines> tables;
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (lines[i].find("DIS,KM") == std::string::npos) continue;
    std::size_t end = i + 1;
    while (end < lines.size() && lines[end].find("TO CHANGE ANTENNA HEIGHTS OR DISTANCES") == std::string::npos) ++end;
    tables.push_back(group_by_distance({lines.begin() + i + 1, lines.begin() + end}));
    i = end - 1;
  }
  return tables;
}

uint32_t digest(const DistanceLines& lines) {
  uint32_t hash = fnv_offset;
  for (const std::string& line : lines) hash = fnv1a(hash, line + "\n");
  return hash;
}

uint32_t digest(const TableLines& table) {
  uint32_t hash = fnv_offset;
  for (const DistanceLines& lines : table) {
    // Group borders leave no trace in the hash: a table has the same digest as one flat group of
    // its lines, so regrouping alone does not change it.
    for (const std::string& line : lines) hash = fnv1a(hash, line + "\n");
  }
  return hash;
}

}  // namespace terra::testing
