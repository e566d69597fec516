// Mixed paths by Millington's method, checked against the homogeneous rows of
// the engine: one section is the homogeneous table itself, the sums are those
// formed directly from one-distance tables, reversing a two-section path
// changes nothing at its end, the field lies between its grounds' curves,
// and the field recovers over the sea after a coast.
#include "terra/mixed_path.hpp"

#include <gtest/gtest.h>

#include <algorithm>
#include <optional>
#include <stdexcept>
#include <string>
#include <vector>

#include "support/engine_cases.hpp"
#include "terra/grounds.hpp"

namespace terra {
namespace {

PathSection section(std::string_view ground, double length_km) {
  const Ground g = *find_ground(ground);
  return {g.sigma_sm, g.eps_r, length_km};
}

Case at(double freq_mhz, double h_lower_m = 0, double h_upper_m = 0) {
  Case c;
  c.freq_mhz = freq_mhz;
  c.h_lower_m = h_lower_m;
  c.h_upper_m = h_upper_m;
  return c;
}

Case with_ground_of(Case c, const PathSection& ground) {
  c.sigma_sm = ground.sigma_sm;
  c.eps_r = ground.eps_r;
  return c;
}

// The field of a ground at one distance, as the first row of its own table.
double field(Engine& engine, const Case& c, const PathSection& ground, double d_km,
             Accuracy accuracy = Accuracy::standard) {
  engine.new_case(with_ground_of(c, ground));
  const double d[] = {d_km};
  return engine.table(d, accuracy).rows.at(0).e_dbu.value();
}

const MixedPathRow& row_at(const MixedPathTable& table, double d_km) {
  const auto row = std::ranges::find(table.rows, d_km, &MixedPathRow::d_km);
  if (row == table.rows.end()) throw std::logic_error("no row at " + std::to_string(d_km) + " km");
  return *row;
}

// (Each row is the ground's row of a table starting at its distance: it is
// the row of one table of them all except after a distance where that table
// chose method 5 and a fresh table would not; none of these examples has one.)
TEST(MixedPath, OneSectionIsTheHomogeneousTable) {
  struct Example {
    const char* name;
    Case c;
    const char* ground;
    DistanceRange range;
  } examples[] = {
      {"sea at 1 MHz, flat earth to the series", at(1), "sea", {1, 1, 100}},
      {"dry ground at 0.1 MHz into the residue series", at(0.1), "dry", {100, 100, 3000}},
      {"high antennas at 30 MHz, rays and the contour integral", at(30, 100, 3000), "land", {10, 10, 400}},
  };
  for (const Example& e : examples) {
    Engine engine;
    const PathSection path[] = {section(e.ground, e.range.last_km)};
    const MixedPathTable mixed = mixed_path_table(engine, e.c, path, e.range);
    engine.new_case(with_ground_of(e.c, path[0]));
    const Table table = engine.table(e.range);
    ASSERT_EQ(mixed.status, TableStatus::complete) << e.name;
    ASSERT_EQ(mixed.rows.size(), table.rows.size()) << e.name;
    for (std::size_t i = 0; i < table.rows.size(); ++i) {
      const Row& row = table.rows[i];
      const MixedPathRow& m = mixed.rows[i];
      EXPECT_EQ(m.d_km, row.d_km) << e.name;
      EXPECT_EQ(m.e_dbu, row.e_dbu) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.tx_loss_db, row.tx_loss_db) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.fs_loss_db, row.fs_loss_db) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.db_atten, row.db_atten) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.w, row.w) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.method, row.method) << e.name << " at " << row.d_km;
      EXPECT_EQ(m.diagnostics, row.diagnostics) << e.name << " at " << row.d_km;
    }
  }
}

// Millington's sums at a receiver in the third section of a land-sea-land
// path, written out from one-distance tables.
TEST(MixedPath, EqualsTheSumsFormedFromHomogeneousRows) {
  Engine engine;
  const Case c = at(1);
  const PathSection land = section("land-3ms", 30), sea = section("sea", 40), coast = section("land-3ms", 50);
  const PathSection path[] = {land, sea, coast};
  const double d1 = 30, d2 = 70;
  for (const double d : {10.0, 30.0, 50.0, 70.0, 95.0, 120.0}) {
    double forward, reverse;
    if (d <= d1) {
      forward = reverse = field(engine, c, land, d);
    } else if (d <= d2) {
      forward = field(engine, c, land, d1) - field(engine, c, sea, d1) + field(engine, c, sea, d);
      reverse = field(engine, c, sea, d - d1) - field(engine, c, land, d - d1) + field(engine, c, land, d);
    } else {
      forward = field(engine, c, land, d1) - field(engine, c, sea, d1) + field(engine, c, sea, d2) -
                field(engine, c, land, d2) + field(engine, c, land, d);
      reverse = field(engine, c, land, d - d2) - field(engine, c, sea, d - d2) + field(engine, c, sea, d - d1) -
                field(engine, c, land, d - d1) + field(engine, c, land, d);
    }
    const double asked[] = {d};
    const MixedPathTable mixed = mixed_path_table(engine, c, path, asked);
    const auto row = std::ranges::find(mixed.rows, d, &MixedPathRow::d_km);
    ASSERT_NE(row, mixed.rows.end()) << d;
    // The mean is stored in single precision: half an ulp of a value near 100 dB.
    EXPECT_NEAR(row->e_dbu.value(), (forward + reverse) / 2, 1e-5) << "at " << d << " km";
  }
}

// In exact accuracy the sums are formed from the exact homogeneous rows, in
// double, at distances and section ends in double: the land-sea-land path
// above, with sections whose ends single precision cannot hold.
TEST(MixedPath, ExactSumsOfExactHomogeneousRows) {
  Engine engine;
  const Case c = at(1);
  const double d1 = 30.1, d2 = d1 + 40.3;
  const PathSection land = section("land-3ms", d1), sea = section("sea", 40.3), coast = section("land-3ms", 50);
  const PathSection path[] = {land, sea, coast};
  const double asked[] = {10.7, d1, 50.9, d2, 95.3, 120.7};
  const MixedPathTable mixed = mixed_path_table(engine, c, path, asked, {}, Accuracy::exact);
  ASSERT_EQ(mixed.status, TableStatus::complete);
  auto e = [&](const PathSection& ground, double d_km) { return field(engine, c, ground, d_km, Accuracy::exact); };
  for (const double d : asked) {
    double forward, reverse;
    if (d <= d1) {
      forward = reverse = e(land, d);
    } else if (d <= d2) {
      forward = e(land, d1) - e(sea, d1) + e(sea, d);
      reverse = e(sea, d - d1) - e(land, d - d1) + e(land, d);
    } else {
      forward = e(land, d1) - e(sea, d1) + e(sea, d2) - e(land, d2) + e(land, d);
      reverse = e(land, d - d2) - e(sea, d - d2) + e(sea, d - d1) - e(land, d - d1) + e(land, d);
    }
    const MixedPathRow& row = row_at(mixed, d);
    // Sums of a few terms near 100 dB, in another order: a few ulp of a double.
    EXPECT_NEAR(row.e_dbu.value(), (forward + reverse) / 2, 1e-12) << "at " << d << " km";
    ASSERT_TRUE(row.exact.has_value()) << d;
    EXPECT_GT(row.exact->relative_error, 0) << d;
    EXPECT_LT(row.exact->relative_error, 1e-10) << d;
    EXPECT_EQ(row.w.has_value(), d <= d1) << d;
  }
  EXPECT_TRUE(row_at(mixed, d2).section_end) << "the end as summed in double, " << d2;
}

// No term depends on the other distances asked: over land then sea at
// 1 MHz, 0 / 300 m, the sea terms near 70 km are those of a table that
// starts there, whether or not another distance puts a sea term just before
// them (a table of several distances would keep method 5 from there on).
TEST(MixedPath, NoTermDependsOnTheOtherDistancesAsked) {
  Engine engine;
  const Case c = at(1, 0, 300);
  const PathSection land = section("land", 10), sea = section("sea", 200);
  const PathSection path[] = {land, sea};
  for (const Accuracy accuracy : {Accuracy::standard, Accuracy::exact}) {
    const double alone[] = {80};
    const MixedPathRow by_itself = row_at(mixed_path_table(engine, c, path, alone, {}, accuracy), 80);
    const MixedPathRow among = row_at(mixed_path_table(engine, c, path, DistanceRange{1, 1, 80}, {}, accuracy), 80);
    EXPECT_EQ(by_itself.e_dbu, among.e_dbu);
    EXPECT_EQ(by_itself.tx_loss_db, among.tx_loss_db);
    EXPECT_EQ(by_itself.db_atten, among.db_atten);
    const double forward = field(engine, c, land, 10, accuracy) - field(engine, c, sea, 10, accuracy) +
                           field(engine, c, sea, 80, accuracy);
    const double reverse = field(engine, c, sea, 70, accuracy) - field(engine, c, land, 70, accuracy) +
                           field(engine, c, land, 80, accuracy);
    EXPECT_NEAR(by_itself.e_dbu.value(), (forward + reverse) / 2, accuracy == Accuracy::exact ? 1e-12 : 1e-5);
  }
}

// A homogeneous path cut into sections is the homogeneous path: the terms of
// each cut cancel exactly, and every row is the ground's own at its distance.
TEST(MixedPath, AHomogeneousPathCutIntoSectionsIsTheHomogeneousTable) {
  Engine engine;
  const Case c = at(1, 0, 300);
  const PathSection cut[] = {section("sea", 30), section("sea", 35), section("sea", 85)};
  const PathSection whole[] = {section("sea", 150)};
  const DistanceRange range{5, 5, 150};
  for (const Accuracy accuracy : {Accuracy::standard, Accuracy::exact}) {
    const MixedPathTable sections = mixed_path_table(engine, c, cut, range, {}, accuracy);
    const MixedPathTable one = mixed_path_table(engine, c, whole, range, {}, accuracy);
    ASSERT_EQ(sections.rows.size(), one.rows.size());
    for (std::size_t i = 0; i < one.rows.size(); ++i) {
      const MixedPathRow& a = sections.rows[i];
      const MixedPathRow& b = one.rows[i];
      EXPECT_EQ(a.d_km, b.d_km);
      EXPECT_EQ(a.e_dbu, b.e_dbu) << a.d_km;
      EXPECT_EQ(a.tx_loss_db, b.tx_loss_db) << a.d_km;
      EXPECT_EQ(a.db_atten, b.db_atten) << a.d_km;
      EXPECT_EQ(a.fs_loss_db, b.fs_loss_db) << a.d_km;
      EXPECT_EQ(a.e_dbu.value(), field(engine, c, whole[0], a.d_km, accuracy)) << a.d_km;
    }
  }
  // In exact accuracy no row depends on another, so the rows are the exact table's.
  engine.new_case(with_ground_of(c, whole[0]));
  const Table exact = engine.table(range, Accuracy::exact);
  const MixedPathTable sections = mixed_path_table(engine, c, cut, range, {}, Accuracy::exact);
  ASSERT_EQ(sections.rows.size(), exact.rows.size());
  for (std::size_t i = 0; i < exact.rows.size(); ++i) EXPECT_EQ(sections.rows[i].e_dbu, exact.rows[i].e_dbu);
}

TEST(MixedPath, TwoSectionsGiveTheSameFieldEitherWayRound) {
  struct Example {
    double freq_mhz;
    const char* a;
    double a_km;
    const char* b;
    double b_km;
  } examples[] = {{1, "sea", 20, "land", 60}, {0.2, "dry", 300, "sea-low", 500}, {10, "wet", 5, "fresh-water", 15}};
  for (const Example& e : examples) {
    Engine engine;
    const PathSection ab[] = {section(e.a, e.a_km), section(e.b, e.b_km)};
    const PathSection ba[] = {section(e.b, e.b_km), section(e.a, e.a_km)};
    const double end[] = {e.a_km + e.b_km};
    const double forward = mixed_path_table(engine, at(e.freq_mhz), ab, end).rows.back().e_dbu.value();
    const double reversed = mixed_path_table(engine, at(e.freq_mhz), ba, end).rows.back().e_dbu.value();
    EXPECT_NEAR(forward, reversed, 1e-4) << e.a << " then " << e.b << " at " << e.freq_mhz << " MHz";
  }
}

TEST(MixedPath, LiesBetweenTheCurvesOfItsGrounds) {
  Engine engine;
  const Case c = at(1);
  const PathSection path[] = {section("sea", 20), section("land", 30), section("sea", 50)};
  const MixedPathTable mixed = mixed_path_table(engine, c, path, DistanceRange{5, 5, 100});
  ASSERT_EQ(mixed.status, TableStatus::complete);
  ASSERT_EQ(mixed.rows.size(), 20u);
  for (const MixedPathRow& row : mixed.rows) {
    const double over_sea = field(engine, c, path[0], row.d_km), over_land = field(engine, c, path[1], row.d_km);
    EXPECT_LE(row.e_dbu.value(), std::max(over_sea, over_land) + 1e-4) << row.d_km;
    EXPECT_GE(row.e_dbu.value(), std::min(over_sea, over_land) - 1e-4) << row.d_km;
  }
}

// Over dry land the field falls fast; where the path reaches the sea it
// rises again (the sums form the rise as a step at the coast), and falls
// fast again over the land beyond.
TEST(MixedPath, FieldRecoversOverTheSeaAfterTheCoast) {
  Engine engine;
  const PathSection path[] = {section("dry", 50), section("sea", 50), section("dry", 50)};
  const MixedPathTable mixed = mixed_path_table(engine, at(3), path, DistanceRange{10, 2, 150});
  ASSERT_EQ(mixed.status, TableStatus::complete);
  auto e_at = [&](double d_km) { return std::ranges::find(mixed.rows, d_km, &MixedPathRow::d_km)->e_dbu.value(); };
  EXPECT_GT(e_at(60), e_at(50) + 10) << "a rise after the coast";
  EXPECT_LT(e_at(60), field(engine, at(3), path[1], 60)) << "below the all-sea field";
  EXPECT_LT(e_at(120), e_at(100) - 10) << "and a fall again over land";
  for (const MixedPathRow& row : mixed.rows) {
    EXPECT_EQ(row.w.has_value(), row.d_km <= 50) << row.d_km;
    EXPECT_EQ(row.section_end, row.d_km == 50 || row.d_km == 100 || row.d_km == 150) << row.d_km;
  }
}

// The start-up ground overflows at 5e10 km (sea at 5.7e10 km): as one
// section it ends the mixed table where its own table ends; after a section
// of sea, the sums that need it end the table at the first distance whose
// reverse sum reaches it.
TEST(MixedPath, AFaultOfAGroundEndsTheTableWithTheRowsBeforeIt) {
  Engine engine;
  const Case c = at(10);
  const PathSection faulty{0.01, 10, 1e11};
  const DistanceRange range = testing::overflowing_range;
  const PathSection alone[] = {faulty};
  const MixedPathTable mixed = mixed_path_table(engine, c, alone, range);
  engine.new_case(with_ground_of(c, faulty));
  const Table table = engine.table(range);
  ASSERT_EQ(table.status, TableStatus::arithmetic_fault);
  EXPECT_EQ(mixed.status, table.status);
  EXPECT_EQ(mixed.fault, table.fault);
  EXPECT_EQ(mixed.fault_d_km, table.fault_d_km);
  ASSERT_EQ(mixed.rows.size(), table.rows.size());
  EXPECT_EQ(mixed.rows.back().e_dbu, table.rows.back().e_dbu);

  const PathSection sea_first[] = {section("sea", 1e10), {faulty.sigma_sm, faulty.eps_r, 9e10}};
  const MixedPathTable after_sea = mixed_path_table(engine, c, sea_first, range);
  EXPECT_EQ(after_sea.status, TableStatus::arithmetic_fault);
  EXPECT_FALSE(after_sea.rows.empty());
  EXPECT_LT(after_sea.rows.back().d_km, after_sea.fault_d_km);
}

// Beyond the end of its last section a path goes on over that section's
// ground: the rows are those of a path whose last section reaches them, and
// the nominal end stays a row.
TEST(MixedPath, TheLastSectionExtendsToTheFarthestDistance) {
  Engine engine;
  const PathSection short_path[] = {section("sea", 40), section("land", 60)};
  const PathSection long_path[] = {section("sea", 40), section("land", 260)};
  const double asked[] = {30, 150, 300};
  const MixedPathTable beyond = mixed_path_table(engine, at(1), short_path, asked);
  const MixedPathTable within = mixed_path_table(engine, at(1), long_path, asked);
  ASSERT_EQ(beyond.status, TableStatus::complete);
  std::vector<double> distances;
  for (const MixedPathRow& row : beyond.rows) distances.push_back(row.d_km);
  EXPECT_EQ(distances, (std::vector<double>{30, 40, 100, 150, 300}));
  for (const double d : {30.0, 150.0, 300.0}) {
    const auto a = std::ranges::find(beyond.rows, d, &MixedPathRow::d_km);
    const auto b = std::ranges::find(within.rows, d, &MixedPathRow::d_km);
    EXPECT_EQ(a->e_dbu, b->e_dbu) << d;
    EXPECT_EQ(a->tx_loss_db, b->tx_loss_db) << d;
  }
  EXPECT_TRUE(std::ranges::find(beyond.rows, 100.0, &MixedPathRow::d_km)->section_end);
}

TEST(MixedPath, RefusesAPathItCannotUse) {
  Engine engine;
  const double negative[] = {10, -1};
  const PathSection path[] = {section("sea", 40), section("land", 60)};
  const PathSection zero[] = {section("sea", 40), section("land", 0)};
  EXPECT_THROW(mixed_path_table(engine, at(1), path, negative), InvalidInput);
  EXPECT_THROW(mixed_path_table(engine, at(1), zero, DistanceRange{}), InvalidInput);
  EXPECT_THROW(mixed_path_table(engine, at(1), std::span<const PathSection>{}, DistanceRange{}), InvalidInput);
}

std::vector<std::optional<double>> fields_of(const MixedPathTable& table) {
  std::vector<std::optional<double>> fields;
  for (const MixedPathRow& row : table.rows) fields.push_back(row.e_dbu);
  return fields;
}

// A watch sees each row of the grounds' tables and each distance twice (its
// terms, its sums), and a throw from it anywhere ends the mixed table; the
// engine's next mixed table is as before.
TEST(MixedPath, AWatchMayEndTheTableAnywhere) {
  Engine engine;
  const PathSection path[] = {section("sea", 40), section("land", 60)};
  const DistanceRange range{5, 5, 100};
  const MixedPathTable expected = mixed_path_table(engine, at(1), path, range);
  std::size_t calls = 0;
  const MixedPathTable watched = mixed_path_table(engine, at(1), path, range, [&] { ++calls; });
  EXPECT_EQ(fields_of(watched), fields_of(expected));
  const std::size_t every_call = calls;
  EXPECT_GT(every_call, 3 * expected.rows.size());
  for (const std::size_t last : {std::size_t{1}, every_call / 2, every_call}) {
    calls = 0;
    const RowWatch interrupt = [&] {
      if (++calls == last) throw std::runtime_error("interrupted");
    };
    EXPECT_THROW(mixed_path_table(engine, at(1), path, range, interrupt), std::runtime_error) << last;
    EXPECT_EQ(fields_of(mixed_path_table(engine, at(1), path, range)), fields_of(expected)) << last;
  }
}

}  // namespace
}  // namespace terra
