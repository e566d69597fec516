// Per-distance cost of each method in its steady state (the kept work of the
// method valid, as for every distance of a table after the first), over a
// stretch of a table walked in its own steps and then again from its start,
// and the cost of rebuilding that kept work. A distance is what the main loop
// does for one row before printing it: the method selection and the one
// method routine. Every case is set up through the real dialog.
#include <benchmark/benchmark.h>

#include <cstddef>
#include <stdexcept>
#include <string>
#include <vector>

#include "scripted_case.hpp"

namespace {

using namespace terra;

struct MethodCase {
  std::string name;
  int method_code;
  bench::CaseAnswers answers;
  float d_first_km, d_step_km, d_last_km;  // a stretch of a table whose distances all take the method
};

// Medium ground (0.01 S/m, permittivity 10), vertical, unless stated.
const MethodCase method_cases[] = {
    {"Method1/30MHz_100m_1000m", 1, {.freq_mhz = "30", .h_lower_m = "100", .h_upper_m = "1000"}, 20.0f, 0.5f, 50.0f},
    {"Method2/10MHz_ground", 2, {.freq_mhz = "10"}, 1.0f, 0.1f, 8.0f},
    {"Method3/10MHz_ground", 3, {.freq_mhz = "10"}, 10.0f, 0.5f, 39.0f},
    {"Method4/0.1MHz_sea", 4, {.freq_mhz = "0.1", .sigma_sm = "5", .eps_r = "80"}, 60.0f, 1.0f, 200.0f},
    // The method-5 stretches of the three tables of the end-to-end timing.
    {"Method5/1MHz_ground", 5, {.freq_mhz = "1"}, 90.0f, 1.0f, 10000.0f},
    {"Method5/0.1MHz_ground", 5, {.freq_mhz = "0.1"}, 190.0f, 1.0f, 10000.0f},
    {"Method5/30MHz_ground", 5, {.freq_mhz = "30"}, 30.0f, 1.0f, 10000.0f},
    {"Method5/1MHz_ground_10m_100m", 5, {.freq_mhz = "1", .h_lower_m = "10", .h_upper_m = "100"}, 90.0f, 1.0f,
     10000.0f},
    {"Method6/30MHz_100m_1000m", 6, {.freq_mhz = "30", .h_lower_m = "100", .h_upper_m = "1000"}, 80.0f, 0.5f,
     120.0f},
};

// The distances of the stretch as a table reaches them: the distance
// accumulates in single precision, step by step.
std::vector<float> table_distances(const MethodCase& mc) {
  std::vector<float> d;
  for (Real d_km = mc.d_first_km; d_km <= mc.d_last_km; d_km = d_km + mc.d_step_km) d.push_back(d_km.value());
  return d;
}

// Walks the stretch once, as a table would (the first distance rebuilds the
// kept work), and checks that every distance takes the case's method and
// that none stops the run.
bool warm_up(benchmark::State& state, bench::ScriptedCase& c, const MethodCase& mc,
             const std::vector<float>& d) {
  try {
    for (const float d_km : d) {
      if (c.distance(d_km) != mc.method_code) {
        state.SkipWithError((mc.name + ": a distance of the stretch takes another method").c_str());
        return false;
      }
    }
  } catch (const console::ProgramExit&) {
    state.SkipWithError((mc.name + ": the run stopped").c_str());
    return false;
  }
  return true;
}

void steady_state(benchmark::State& state, const MethodCase& mc) {
  bench::ScriptedCase c(mc.answers);
  const std::vector<float> d = table_distances(mc);
  if (!warm_up(state, c, mc, d)) return;
  std::size_t i = 0;
  for (auto _ : state) {
    c.distance(d[i]);
    benchmark::DoNotOptimize(c.run().atten_w);
    i = i + 1 == d.size() ? 0 : i + 1;
  }
}

// One distance with the method's kept work stale, as the first distance of a
// table finds it: the flag is set to its stale value before every call, at
// the first distance of the case's stretch. A new case over another ground
// (another q) also finds no mode roots kept from the case before.
struct Rebuild {
  std::string name;
  std::string case_name;
  int32_t RunControl::*flag;
  int32_t stale_value;
  bool other_ground = false;
};

const Rebuild rebuilds[] = {
    {"Method4/NewCase", "Method4/0.1MHz_sea", &RunControl::flag_m4, 1},
    // method 5: roots and mode factors (new case over another ground), mode
    // factors with the roots kept for the same q (new case, same ground), mode
    // factors with the held roots (new heights)
    {"Method5/NewCase", "Method5/1MHz_ground", &RunControl::flag_m5, 1, true},
    {"Method5/NewCaseSameGround", "Method5/1MHz_ground", &RunControl::flag_m5, 1},
    {"Method5/NewCase_10m_100m", "Method5/1MHz_ground_10m_100m", &RunControl::flag_m5, 1, true},
    {"Method5/NewHeights_10m_100m", "Method5/1MHz_ground_10m_100m", &RunControl::flag_m5, 2},
    {"Method6/NewDialogPass", "Method6/30MHz_100m_1000m", &RunControl::flag_m6, 1},
};

void rebuild(benchmark::State& state, const MethodCase& mc, const Rebuild& r) {
  bench::ScriptedCase c(mc.answers);
  const std::vector<float> d = table_distances(mc);
  if (!warm_up(state, c, mc, d)) return;
  for (auto _ : state) {
    c.run().control.*r.flag = r.stale_value;
    if (r.other_ground) c.run().method_5.roots_kept = 0;
    c.distance(mc.d_first_km);
    benchmark::DoNotOptimize(c.run().atten_w);
  }
}

const MethodCase& method_case(const std::string& name) {
  for (const MethodCase& mc : method_cases) {
    if (mc.name == name) return mc;
  }
  throw std::invalid_argument("no method case " + name);
}

const bool registered = [] {
  for (const MethodCase& mc : method_cases) {
    benchmark::RegisterBenchmark(("Distance/" + mc.name).c_str(),
                                 [&mc](benchmark::State& state) { steady_state(state, mc); });
  }
  for (const Rebuild& r : rebuilds) {
    const MethodCase& mc = method_case(r.case_name);
    benchmark::RegisterBenchmark(("Rebuild/" + r.name).c_str(),
                                 [&mc, &r](benchmark::State& state) { rebuild(state, mc, r); });
  }
  return true;
}();

}  // namespace
