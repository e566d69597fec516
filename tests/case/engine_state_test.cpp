// What the engine leaves around it: no state shared between engines, and no
// trace of one case in the next. (What it leaves of the caller's
// floating-point environment: public_environment_test.cpp.)
#include <gtest/gtest.h>

#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "support/engine_cases.hpp"
#include "terra/terra.hpp"

namespace terra {
namespace {

// Rows over every method's ground: start-up case and sea water at 1 MHz.
std::vector<Table> reference_tables() {
  Engine engine;
  std::vector<Table> tables{engine.table(DistanceRange{1, 37, 2000})};
  engine.new_case(testing::sea_at_1_mhz());
  tables.push_back(engine.table(DistanceRange{1, 37, 2000}));
  return tables;
}

// Two engines at once in two threads give exactly the rows they give one
// after the other.
TEST(EngineThreads, TwoEnginesInTwoThreadsGiveTheirSequentialRows) {
  const std::vector<Table> expected = reference_tables();
  constexpr int rounds = 4;
  std::vector<Table> first, second;
  const auto run = [](const Case& c, std::vector<Table>& out) {
    Engine engine;
    for (int i = 0; i < rounds; ++i) {
      engine.new_case(c);
      out.push_back(engine.table(DistanceRange{1, 37, 2000}));
    }
  };
  std::thread a(run, Case{}, std::ref(first));
  std::thread b(run, testing::sea_at_1_mhz(), std::ref(second));
  a.join();
  b.join();
  ASSERT_EQ(first.size(), static_cast<std::size_t>(rounds));
  ASSERT_EQ(second.size(), static_cast<std::size_t>(rounds));
  for (int i = 0; i < rounds; ++i) {
    EXPECT_TRUE(first[i] == expected[0]) << "round " << i;
    EXPECT_TRUE(second[i] == expected[1]) << "round " << i;
  }
}

// An engine that computed other cases before gives every case exactly the
// table of a fresh engine: the kept mode roots of a case with the same q
// change no value. The cases pass the same q again with other heights, erp
// and distances (as a file of cases does), and come back after another q.
TEST(EngineReuse, EachCaseGivesTheTableOfAFreshEngine) {
  struct Ground {
    double sigma_sm, eps_r;
  };
  const Ground grounds[] = {{5, 80}, {0.01, 10}, {0.001, 4}};
  const double freqs_mhz[] = {0.1, 1, 30};
  const std::pair<double, double> heights_m[] = {{0, 0}, {0, 30}, {10, 300}};
  const DistanceRange ranges[] = {{150, 1, 150}, {5, 1, 5}, {1, 97, 3000}, {1500, 1, 1500}};
  std::vector<Case> cases;
  for (const Ground& ground : grounds)
    for (const double freq_mhz : freqs_mhz)
      for (const Polarisation polarisation : {Polarisation::vertical, Polarisation::horizontal}) {
        Case c;
        c.freq_mhz = freq_mhz;
        c.polarisation = polarisation;
        c.sigma_sm = ground.sigma_sm;
        c.eps_r = ground.eps_r;
        c.k_factor = 1.333333;
        cases.push_back(c);
      }
  Engine reused;
  const auto compare = [&](Case c, const std::string& name) {
    for (const auto& [lower, upper] : heights_m) {
      c.h_lower_m = lower;
      c.h_upper_m = upper;
      c.erp_kw = 1 + lower;
      for (const DistanceRange& range : ranges) {
        Engine fresh;
        fresh.new_case(c);
        reused.new_case(c);
        EXPECT_TRUE(reused.table(range) == fresh.table(range))
            << name << ", heights " << lower << " " << upper << ", from " << range.first_km << " km";
      }
    }
  };
  for (std::size_t i = 0; i < cases.size(); ++i) {
    compare(cases[i], "case " + std::to_string(i));
    if (i > 0) compare(cases[i - 1], "case " + std::to_string(i - 1) + " again");
  }
}

}  // namespace
}  // namespace terra
