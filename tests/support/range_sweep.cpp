/*
 * Builds the typed input of 7 * 2 * 4 * 2 = 112 sessions, one for each mix of frequency,
 * polarisation, ground and radius factor. sweep_cases() names each mix and has case_input() write
 * its 28 tables, with heights in the outer loop and decades in the inner one. The numbers are held
 * as text, so they reach the input exactly as listed.
 */
#include "support/range_sweep.hpp"

#include <sstream>

namespace terra::testing {
namespace {

const char* const frequencies_mhz[] = {"0.03", "0.1", "0.3", "1", "3", "10", "30"};
struct Ground {
  const char* name;
  const char* sigma_sm;
  const char* eps_r;
};
const Ground grounds[] = {
    {"dry land", "0.001", "4"}, {"land", "0.005", "15"}, {"wet ground", "0.03", "30"}, {"sea water", "5", "80"}};
const char* const k_factors[] = {"1", "1.333333"};
struct Heights {
  const char* lower_m;
  const char* upper_m;
};
// Keep the list as long as sweep_height_pairs: an extra pair does not compile, but a missing one
// would leave null pointers for case_input() to stream.
const Heights heights[sweep_height_pairs] = {{"0", "0"},       {"0", "30"},       {"10", "300"},
                                             {"100", "3000"},  {"0", "20000"},    {"1000", "20000"},
                                             {"20000", "20000"}};
const char* const decades[] = {"1,1,10", "10,10,100", "100,100,1000", "1000,1000,10000"};
// Only the counts are checked here; the values must be matched by hand. "10,10,100" belongs to the
// entry {10, 10}, and 10 + 9 * 10 = 100 makes its ten rows.
static_assert(std::size(decades) == std::size(sweep_decades));

std::string case_input(const char* freq_mhz, int ipol, const Ground& ground, const char* k_factor) {
  std::ostringstream typed;
  typed << "SWEEP\n" << freq_mhz << "\n1\n" << ipol << "\n" << k_factor << "\n"
        << ground.sigma_sm << "\n" << ground.eps_r << "\n";
  bool first = true;
  for (const Heights& h : heights) {
    for (const char* decade : decades) {
      if (!first) typed << "1\n";  // menu: new heights and distances
      first = false;
      typed << h.lower_m << "\n" << h.upper_m << "\n" << decade << "\n";
    }
  }
  typed << "3\n";
  return typed.str();
}

}  // namespace

std::vector<SweepCase> sweep_cases() {
  std::vector<SweepCase> cases;
  for (const char* freq_mhz : frequencies_mhz) {
    for (int ipol = 1; ipol <= 2; ++ipol) {
      for (const Ground& ground : grounds) {
        for (const char* k_factor : k_factors) {
          cases.push_back({std::string(freq_mhz) + " MHz, " + (ipol == 1 ? "vertical" : "horizontal") + ", " +
                               ground.name + ", k " + k_factor,
                           std::stod(freq_mhz), case_input(freq_mhz, ipol, ground, k_factor)});
        }
      }
    }
  }
  return cases;
}

}  // namespace terra::testing
