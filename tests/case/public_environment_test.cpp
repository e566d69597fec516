// What every public call leaves of its caller's floating-point environment:
// the x87 control word, the x87 flags and the whole of MXCSR as they were,
// whatever they were, and results that do not depend on them.
#include <fenv.h>
#include <gtest/gtest.h>

#include <cstdint>
#include <cstdio>
#include <functional>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_cases.hpp"
#include "terra/grounds.hpp"
#include "terra/mixed_path.hpp"
#include "terra/polarisation_names.hpp"
#include "terra/stated_range.hpp"
#include "terra/table_text.hpp"
#include "terra/terra.hpp"

namespace terra {
namespace {

// The registers that make up a caller's environment, read and set directly:
// fenv.h shows neither the x87 precision control nor flush-to-zero, and
// raises a flag in one unit only.
struct Environment {
  uint16_t x87_control;
  uint16_t x87_flags;
  uint32_t mxcsr;

  friend bool operator==(const Environment&, const Environment&) = default;
};

// The x87 environment as fnstenv stores it in 64-bit mode.
struct X87Environment {
  uint16_t control, unused_1, status, unused_2;
  uint32_t rest[5];
};

Environment current_environment() {
  Environment e;
  uint16_t status;
  asm volatile("fnstcw %0" : "=m"(e.x87_control));
  asm volatile("fnstsw %0" : "=m"(status));
  asm volatile("stmxcsr %0" : "=m"(e.mxcsr));
  e.x87_flags = status & FE_ALL_EXCEPT;
  return e;
}

void set_environment(const Environment& e) {
  X87Environment x87;
  asm volatile("fnstenv %0" : "=m"(x87));
  x87.control = e.x87_control;
  x87.status = static_cast<uint16_t>((x87.status & ~FE_ALL_EXCEPT) | e.x87_flags);
  asm volatile("fldenv %0" : : "m"(x87));
  asm volatile("ldmxcsr %0" : : "m"(e.mxcsr));
}

std::string hex(unsigned value) {
  char text[16];
  std::snprintf(text, sizeof text, "%#x", value);
  return text;
}

std::string shown(const Environment& e) {
  return "x87 control " + hex(e.x87_control) + ", x87 flags " + hex(e.x87_flags) + ", MXCSR " + hex(e.mxcsr);
}

struct CallerEnvironment {
  const char* name;
  Environment environment;
};

// x87 control 0x037F and MXCSR 0x1F80 are the process's start: every trap
// masked, round to nearest, the 64-bit significand, no flush-to-zero.
const CallerEnvironment caller_environments[] = {
    {"clean", {0x037F, 0, 0x1F80}},
    // Traps of invalid operation, division by zero and overflow unmasked in
    // both units, upward rounding, the 53-bit significand, flush-to-zero and
    // denormals-are-zero, inexact and underflow raised in both units.
    {"dirty", {0x0A72, FE_INEXACT | FE_UNDERFLOW, 0xD970}},
    {"inexact in SSE alone", {0x037F, 0, 0x1FA0}},
    {"inexact in the x87 alone", {0x037F, FE_INEXACT, 0x1F80}},
};

// What a call gave, compared between environments: text as written,
// numbers as computed and a table whole.
struct Outcome {
  std::string text;
  std::vector<double> numbers = {};
  std::optional<Table> table = std::nullopt;

  friend bool operator==(const Outcome&, const Outcome&) = default;
};

void add_rows(Outcome& out, const MixedPathTable& table) {
  for (const MixedPathRow& row : table.rows) {
    out.numbers.push_back(row.d_km);
    out.numbers.push_back(row.e_dbu.value_or(-1));
    out.numbers.push_back(row.tx_loss_db.value_or(-1));
    out.numbers.push_back(row.fs_loss_db);
    for (const std::string& line : row.diagnostics) out.text += line;
  }
  out.text += table.fault;
}

// The refusal's text, or "no refusal".
template <class Exception>
std::string refusal(const std::function<void()>& call) {
  try {
    call();
  } catch (const Exception& refused) {
    return refused.what();
  }
  return "no refusal";
}

const PathSection land_sea_land[] = {{0.03, 40, 30.1}, {5, 70, 49.9}, {0.003, 22, 20.3}};
const double some_distances_km[] = {5, 45.5, 99.9};

// Just above the float below 0.125, which shows as 0.12 in two decimals:
// rounded upwards, it would be 0.125, which shows as 0.13.
constexpr double rounding_shows = 0.125 - 0x1p-27 + 0x1p-40;

// Each public call, on an engine that has computed a table before it.
struct PublicCall {
  const char* name;
  std::function<Outcome(Engine&)> call;
};

const PublicCall public_calls[] = {
    {"Engine() and ~Engine()",
     [](Engine&) {
       return Outcome{"", {Engine().current_case().freq_mhz}};
     }},
    {"Engine's move and current_case",
     [](Engine& engine) {
       Engine moved(std::move(engine));
       engine = std::move(moved);
       return Outcome{"", {engine.current_case().freq_mhz, engine.current_case().sigma_sm}};
     }},
    {"new_case",
     [](Engine& engine) {
       engine.new_case(testing::sea_at_1_mhz());
       return Outcome{"", {engine.current_case().sigma_sm}};
     }},
    {"new_case refused",
     [](Engine& engine) {
       Case c;
       c.eps_r = -1;
       return Outcome{refusal<InvalidInput>([&] { engine.new_case(c); })};
     }},
    {"new_case whose quantities overflow",
     [](Engine& engine) {
       Case c;
       c.k_factor = 3e38;
       return Outcome{refusal<ArithmeticFault>([&] { engine.new_case(c); })};
     }},
    {"new_heights",
     [](Engine& engine) {
       engine.new_heights(10.1, 300.3);
       return Outcome{"", {engine.current_case().h_lower_m, engine.current_case().h_upper_m}};
     }},
    {"new_heights refused",
     [](Engine& engine) { return Outcome{refusal<InvalidInput>([&] { engine.new_heights(30, 10); })}; }},
    {"table of a range",
     [](Engine& engine) {
       return Outcome{"", {}, engine.table(DistanceRange{1, 37, 2000})};
     }},
    {"table of a range over sea",
     [](Engine& engine) {
       engine.new_case(testing::sea_at_1_mhz());
       return Outcome{"", {}, engine.table(DistanceRange{1, 37, 2000})};
     }},
    {"table of distances",
     [](Engine& engine) {
       return Outcome{"", {}, engine.table(some_distances_km)};
     }},
    {"exact table of a range",
     [](Engine& engine) {
       return Outcome{"", {}, engine.table(DistanceRange{100, 400, 2000}, Accuracy::exact)};
     }},
    {"exact table of distances",
     [](Engine& engine) {
       return Outcome{"", {}, engine.table(some_distances_km, Accuracy::exact)};
     }},
    {"table handed over by rows",
     [](Engine& engine) {
       Outcome out;
       const TableEnd end =
           engine.table(DistanceRange{1, 37, 2000}, [&](Row&& row) { out.numbers.push_back(row.d_km); });
       out.text = end.fault;
       return out;
     }},
    {"table ended by its row sink",
     [](Engine& engine) {
       const auto stop = [](Row&&) { throw std::runtime_error("stopped"); };
       return Outcome{refusal<std::runtime_error>([&] { engine.table(some_distances_km, stop); })};
     }},
    {"table refused",
     [](Engine& engine) { return Outcome{refusal<InvalidInput>([&] {
                            engine.table(DistanceRange{10, -1, 100});
                          })}; }},
    {"table ended by an overflow",
     [](Engine& engine) {
       return Outcome{"", {}, engine.table(DistanceRange{1e7, 1e20, 1e21})};
     }},
    {"field_1kw_1km_dbu",
     [](Engine&) {
       return Outcome{"", {field_1kw_1km_dbu()}};
     }},
    {"section_ends_km",
     [](Engine&) {
       return Outcome{"", section_ends_km(land_sea_land)};
     }},
    {"mixed_path_table of distances",
     [](Engine& engine) {
       Outcome out;
       add_rows(out, mixed_path_table(engine, testing::sea_at_1_mhz(), land_sea_land, some_distances_km));
       return out;
     }},
    {"mixed_path_table of a range",
     [](Engine& engine) {
       Outcome out;
       add_rows(out, mixed_path_table(engine, testing::sea_at_1_mhz(), land_sea_land, DistanceRange{0.7, 3.3, 100}));
       return out;
     }},
    {"mixed_path_table refused",
     [](Engine& engine) {
       const double beyond_km[] = {100.5};
       return Outcome{
           refusal<InvalidInput>([&] { mixed_path_table(engine, testing::sea_at_1_mhz(), land_sea_land, beyond_km); })};
     }},
    {"append_report_header",
     [](Engine&) {
       Outcome out;
       Case c = testing::sea_at_1_mhz();
       c.erp_kw = rounding_shows;
       append_report_header(out.text, "CASE", c);
       return out;
     }},
    {"append_report_header refused",
     [](Engine&) {
       Case c;
       c.polarisation = Polarisation{3};
       std::string text;
       return Outcome{refusal<InvalidInput>([&] { append_report_header(text, "CASE", c); })};
     }},
    {"outside_stated_range",
     [](Engine&) {
       Case c;
       c.freq_mhz = rounding_shows;
       Outcome out;
       for (const std::string& line : outside_stated_range(c, 0.7, 10000.1)) out.text += line + "\n";
       return out;
     }},
    {"append_column_header",
     [](Engine&) {
       Outcome out;
       append_column_header(out.text);
       return out;
     }},
    {"append_table_row",
     [](Engine&) {
       Outcome out;
       append_table_row(out.text, rounding_shows, 65.43211, 123.45678, 99.99999);
       append_table_row(out.text, 2000.7, std::nullopt, std::nullopt, 141.15);
       return out;
     }},
    {"named_grounds and find_ground",
     [](Engine&) {
       return Outcome{std::string(named_grounds()[1].name), {find_ground("sea")->sigma_sm}};
     }},
    {"unknown_ground", [](Engine&) { return Outcome{unknown_ground("mars").what()}; }},
    {"find_polarisation and polarisation_name",
     [](Engine&) { return Outcome{std::string(polarisation_name(find_polarisation("H").value()))}; }},
    {"unknown_polarisation", [](Engine&) { return Outcome{unknown_polarisation("x").what()}; }},
};

// Each call leaves each caller's environment exactly as it was, and gives in
// it what it gives in the clean one.
TEST(PublicEnvironment, EveryCallLeavesTheCallersEnvironmentAndItsResultsAlone) {
  const Environment start = current_environment();
  for (const PublicCall& call : public_calls) {
    Outcome in_clean;
    for (const CallerEnvironment& caller : caller_environments) {
      Engine engine;
      engine.table(DistanceRange{1, 37, 2000});
      set_environment(caller.environment);
      const Outcome outcome = call.call(engine);
      const Environment after = current_environment();
      set_environment(start);
      EXPECT_EQ(shown(after), shown(caller.environment)) << call.name << ", " << caller.name;
      if (&caller == caller_environments) {
        in_clean = outcome;
        EXPECT_NE(outcome, Outcome{}) << call.name << " gave nothing to compare";
      } else {
        EXPECT_TRUE(outcome == in_clean) << call.name << ", " << caller.name;
      }
    }
  }
}

}  // namespace
}  // namespace terra
