// The cost of a distance over the stated range and its edges, through the
// public engine: for every case of a grid (frequency 0.03 to 30 MHz,
// conductivity 1e-6 to 5 S/m, permittivity 1 to 100, k 0.5 to 4, antennas
// from the ground to 20 km, both polarisations) a table from 1 to 10 000 km
// from a new engine, and one distance alone from a new engine at each of a
// few distances. Prints the worst first distance (the case, its quantities
// derived, and the distance: what a table of one distance costs), the worst
// distance after the first of a table (a method's first distance there finds
// its roots or rays) and the worst mean over a table's later distances, each
// with its case.
//
//   cost_sweep [standard|exact] [threads]
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <string>
#include <thread>
#include <vector>

#include "terra/terra.hpp"

namespace {

using terra::Accuracy;
using terra::Case;
using Clock = std::chrono::steady_clock;

constexpr std::array freqs_mhz{0.03, 0.1, 0.3, 1.0, 3.0, 10.0, 30.0};
constexpr std::array sigmas_sm{1e-6, 1e-5, 1e-4, 1e-3, 1e-2, 0.1, 1.0, 5.0};
constexpr std::array eps_rs{1.0, 1.5, 4.0, 15.0, 80.0, 100.0};
constexpr std::array k_factors{0.5, 1.0, 4.0 / 3, 4.0};
constexpr std::array<std::array<double, 2>, 6> heights_m{
    {{0, 0}, {0, 10}, {10, 100}, {1000, 10000}, {0, 20000}, {20000, 20000}}};
constexpr std::array single_distances_km{10.0, 100.0, 1000.0, 10000.0};

double seconds_since(Clock::time_point start) { return std::chrono::duration<double>(Clock::now() - start).count(); }

struct Cost {
  double seconds = 0;
  double d_km = 0;
  int method = 0;
  const Case* c = nullptr;
};

struct CaseCosts {
  Cost first;      // the worst first distance of a new engine
  Cost later;      // the worst distance after the first of the table
  Cost mean;       // the mean over the table's later distances
};

CaseCosts costs_of(const Case& c, Accuracy accuracy) {
  CaseCosts costs;
  const auto keep_worst = [&](Cost& worst, double seconds, const terra::Row& row) {
    if (seconds > worst.seconds) worst = {seconds, row.d_km, static_cast<int>(row.method), &c};
  };
  for (const double d_km : single_distances_km) {
    const Clock::time_point start = Clock::now();
    terra::Engine engine;
    engine.new_case(c);
    const std::vector<double> one{d_km};
    const terra::Table table = engine.table(one, accuracy);
    if (!table.rows.empty()) keep_worst(costs.first, seconds_since(start), table.rows.front());
  }
  // Table rows: every 50 km (every 500 km in exact mode, whose distances cost more).
  const double step_km = accuracy == Accuracy::exact ? 499.95 : 49.995;
  terra::Engine engine;
  Clock::time_point last = Clock::now();
  engine.new_case(c);
  int rows = 0;
  double later_seconds = 0;
  engine.table(terra::DistanceRange{1, step_km, 10000}, [&](terra::Row&& row) {
    const double seconds = seconds_since(last);
    if (rows == 0) {
      keep_worst(costs.first, seconds, row);
    } else {
      keep_worst(costs.later, seconds, row);
      later_seconds += seconds;
    }
    ++rows;
    last = Clock::now();
  }, accuracy);
  if (rows > 1) costs.mean = {later_seconds / (rows - 1), 0, 0, &c};
  return costs;
}

void print(const char* what, const Cost& cost) {
  const Case& c = *cost.c;
  std::printf("%-40s %10.3f ms  %g MHz, %g S/m, eps %g, k %g, %g / %g m, %s", what, cost.seconds * 1e3, c.freq_mhz,
              c.sigma_sm, c.eps_r, c.k_factor, c.h_lower_m, c.h_upper_m,
              c.polarisation == terra::Polarisation::vertical ? "vertical" : "horizontal");
  if (cost.method != 0) std::printf(", %g km, method %d", cost.d_km, cost.method);
  std::printf("\n");
}

}  // namespace

int main(int argc, char** argv) {
  const Accuracy accuracy = argc > 1 && std::string(argv[1]) == "exact" ? Accuracy::exact : Accuracy::standard;
  const unsigned threads = argc > 2 ? static_cast<unsigned>(std::stoul(argv[2])) : 4;
  std::vector<Case> cases;
  for (const double f : freqs_mhz)
    for (const double sigma : sigmas_sm)
      for (const double eps : eps_rs)
        for (const double k : k_factors)
          for (const auto& h : heights_m)
            for (const auto pol : {terra::Polarisation::vertical, terra::Polarisation::horizontal})
              cases.push_back(Case{f, 1, pol, k, sigma, eps, h[0], h[1]});

  std::vector<CaseCosts> costs(cases.size());
  std::atomic<std::size_t> next{0};
  std::vector<std::thread> workers;
  for (unsigned t = 0; t < threads; ++t)
    workers.emplace_back([&] {
      for (std::size_t i; (i = next++) < cases.size();) costs[i] = costs_of(cases[i], accuracy);
    });
  for (std::thread& worker : workers) worker.join();

  CaseCosts worst;
  for (const CaseCosts& c : costs) {
    if (c.first.seconds > worst.first.seconds) worst.first = c.first;
    if (c.later.seconds > worst.later.seconds) worst.later = c.later;
    if (c.mean.seconds > worst.mean.seconds) worst.mean = c.mean;
  }
  std::printf("%zu cases, %s accuracy\n", cases.size(), accuracy == Accuracy::exact ? "exact" : "standard");
  print("worst first distance of a new engine", worst.first);
  print("worst later distance of a table", worst.later);
  print("worst mean of a table's later distances", worst.mean);
}
