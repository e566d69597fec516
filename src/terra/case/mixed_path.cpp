#include "terra/mixed_path.hpp"

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <utility>

#include "terra/case/millington.hpp"
#include "terra/case/shortest_text.hpp"
#include "terra/numeric/fp_environment.hpp"

namespace terra {
namespace {

double stored(double d_km) { return static_cast<float>(d_km); }

// A distance as a table of the accuracy holds it: in single precision, or in
// double as typed.
double held(double d_km, Accuracy accuracy) { return accuracy == Accuracy::exact ? d_km : stored(d_km); }

// The homogeneous rows of one ground at the ascending distances that the
// sums ask of it.
struct GroundTable {
  std::vector<double> d_km;
  Table table;

  // The row at a distance of d_km, or none beyond a fault.
  const Row* row(double at_km) const {
    const auto index = static_cast<std::size_t>(std::ranges::lower_bound(d_km, at_km) - d_km.begin());
    return index < table.rows.size() ? &table.rows[index] : nullptr;
  }
};

// The rows of one ground's case at ascending distances, each independent of
// the others: in the standard accuracy the first row of a table that starts
// there after a new-case pass (a table of several would keep a method once
// chosen, and its coefficients, from one distance to the next); an exact row
// depends on its distance alone, so one exact table gives them all. A fault
// ends the rows there.
Table ground_rows(Engine& engine, const Case& ground, std::span<const double> d_km, Accuracy accuracy,
                  const RowWatch& watch) {
  if (accuracy == Accuracy::exact) {
    engine.new_case(ground);
    return engine.table(d_km, watch, Accuracy::exact);
  }
  Table rows;
  for (const double& d : d_km) {
    engine.new_case(ground);
    Table one = engine.table(std::span(&d, 1), watch);
    if (one.status != TableStatus::complete) {
      one.rows = std::move(rows.rows);
      return one;
    }
    rows.rows.push_back(std::move(one.rows.front()));
  }
  return rows;
}

using GroundKey = std::pair<double, double>;  // conductivity, permittivity

Case with_ground(Case c, const GroundKey& ground) {
  c.sigma_sm = ground.first;
  c.eps_r = ground.second;
  return c;
}

void check_path(std::span<const PathSection> sections, std::span<const double> d_km,
                const std::vector<double>& ends_km) {
  if (sections.empty()) throw InvalidInput("sections", "a mixed path needs at least one section");
  // A length is checked as held, in single precision, as the case's values are.
  for (const PathSection& section : sections)
    if (!(stored(section.length_km) > 0))
      throw InvalidInput("sections", "section length must be > 0 km, got " + shortest_text(section.length_km));
  if (!std::isfinite(ends_km.back()))
    throw InvalidInput("sections", "a mixed path must be shorter than the single-precision range, got " +
                       shortest_text(ends_km.back()) + " km");
  for (const double d : d_km)
    if (!(d > 0)) throw InvalidInput("d_km", "distance must be > 0 km, got " + shortest_text(d));
}

// One Millington sum of the decibel values; a value is absent if any of its
// terms is. Of exact terms, also the sum of their error estimates and
// whether all lie within the domain.
struct Sum {
  std::optional<double> e_dbu = 0.0, tx_loss_db = 0.0, db_atten = 0.0;
  double relative_error = 0;
  bool within_domain = true;

  void add(int sign, const Row& row) {
    add(e_dbu, sign, row.e_dbu);
    add(tx_loss_db, sign, row.tx_loss_db);
    add(db_atten, sign, row.db_atten);
    if (row.exact) {
      relative_error += row.exact->relative_error;
      within_domain = within_domain && row.exact->within_domain;
    }
  }
  static void add(std::optional<double>& to, int sign, const std::optional<double>& value) {
    if (to && value) *to += sign * *value;
    else to.reset();
  }
};

std::optional<double> mean(const std::optional<double>& forward, const std::optional<double>& reverse,
                           Accuracy accuracy) {
  if (forward && reverse) return held((*forward + *reverse) / 2, accuracy);
  return std::nullopt;
}

void add_new_lines(std::vector<std::string>& to, const std::vector<std::string>& lines) {
  for (const std::string& line : lines)
    if (std::ranges::find(to, line) == to.end()) to.push_back(line);
}

std::vector<double> section_ends_km(std::span<const PathSection> sections, Accuracy accuracy) {
  std::vector<double> ends;
  double end_km = 0;
  for (const PathSection& section : sections) {
    end_km += section.length_km;
    ends.push_back(held(end_km, accuracy));
  }
  return ends;
}

// The sums of a distance, each term's distance as the accuracy holds it.
MillingtonSums held_sums(std::span<const double> ends_km, double d_km, Accuracy accuracy) {
  MillingtonSums sums = millington_sums(ends_km, d_km);
  for (auto* terms : {&sums.forward, &sums.reverse})
    for (MillingtonTerm& term : *terms) term.d_km = held(term.d_km, accuracy);
  return sums;
}

// The row of one distance from its sums over the grounds' rows, or none
// where a term lies beyond its ground's fault, which is then set.
std::optional<MixedPathRow> sums_row(double d_km, const MillingtonSums& sums,
                                     const std::function<const GroundTable&(std::size_t)>& ground_of,
                                     Accuracy accuracy, const GroundTable*& faulted) {
  MixedPathRow row;
  row.d_km = d_km;
  auto sum = [&](const std::vector<MillingtonTerm>& terms) {
    Sum total;
    for (const MillingtonTerm& term : terms) {
      const GroundTable& ground = ground_of(term.section);
      const Row* homogeneous = ground.row(term.d_km);
      if (homogeneous == nullptr) {
        faulted = &ground;
        return total;
      }
      total.add(term.sign, *homogeneous);
      add_new_lines(row.diagnostics, homogeneous->diagnostics);
    }
    return total;
  };
  const Sum forward = sum(sums.forward);
  const Sum reverse = sum(sums.reverse);
  if (faulted != nullptr) return std::nullopt;
  row.e_dbu = mean(forward.e_dbu, reverse.e_dbu, accuracy);
  row.tx_loss_db = mean(forward.tx_loss_db, reverse.tx_loss_db, accuracy);
  row.db_atten = mean(forward.db_atten, reverse.db_atten, accuracy);
  // The last forward term is the receiver's own ground at the receiver.
  const MillingtonTerm& at_receiver = sums.forward.back();
  const Row& own = *ground_of(at_receiver.section).row(d_km);
  row.fs_loss_db = own.fs_loss_db;
  if (at_receiver.section == 0) {
    row.w = own.w;
    row.method = own.method;
  }
  if (accuracy == Accuracy::exact)
    row.exact = ExactEstimate{std::fmin((forward.relative_error + reverse.relative_error) / 2, 1.0),
                              forward.within_domain && reverse.within_domain};
  return row;
}

}  // namespace

std::vector<double> section_ends_km(std::span<const PathSection> sections) {
  const ModelFloatingPoint model;
  return section_ends_km(sections, Accuracy::standard);
}

MixedPathTable mixed_path_table(Engine& engine, const Case& c, std::span<const PathSection> sections,
                                std::span<const double> d_km, const RowWatch& watch, Accuracy accuracy) {
  // The sums are the caller's arithmetic no more than the engine's tables are.
  const ModelFloatingPoint model;
  const std::vector<double> ends_km = section_ends_km(sections, accuracy);
  check_path(sections, d_km, section_ends_km(sections, Accuracy::standard));

  std::vector<double> distances(ends_km);
  for (const double d : d_km) distances.push_back(held(d, accuracy));
  std::ranges::sort(distances);
  distances.erase(std::unique(distances.begin(), distances.end()), distances.end());

  // The terms of every distance, and from them the distances each ground needs.
  std::vector<MillingtonSums> sums;
  std::map<GroundKey, GroundTable> grounds;
  auto key = [&](std::size_t section) { return GroundKey{sections[section].sigma_sm, sections[section].eps_r}; };
  for (const double d : distances) {
    sums.push_back(held_sums(ends_km, d, accuracy));
    for (const auto* terms : {&sums.back().forward, &sums.back().reverse})
      for (const MillingtonTerm& term : *terms) grounds[key(term.section)].d_km.push_back(term.d_km);
    if (watch) watch();
  }
  for (auto& [ground, table] : grounds) {
    std::ranges::sort(table.d_km);
    table.d_km.erase(std::unique(table.d_km.begin(), table.d_km.end()), table.d_km.end());
    table.table = ground_rows(engine, with_ground(c, ground), table.d_km, accuracy, watch);
  }

  MixedPathTable mixed;
  const auto ground_of = [&](std::size_t section) -> const GroundTable& { return grounds.at(key(section)); };
  for (std::size_t n = 0; n < distances.size(); ++n) {
    const GroundTable* faulted = nullptr;
    std::optional<MixedPathRow> row = sums_row(distances[n], sums[n], ground_of, accuracy, faulted);
    if (!row) {
      mixed.status = faulted->table.status;
      mixed.fault = faulted->table.fault;
      mixed.fault_d_km = distances[n];
      mixed.stop_lines = faulted->table.stop_lines;
      break;
    }
    row->section_end = std::ranges::binary_search(ends_km, row->d_km);
    mixed.rows.push_back(std::move(*row));
    if (watch) watch();
  }
  return mixed;
}

MixedPathTable mixed_path_table(Engine& engine, const Case& c, std::span<const PathSection> sections,
                                const DistanceRange& range, const RowWatch& watch, Accuracy accuracy) {
  const ModelFloatingPoint model;
  if (sections.empty()) throw InvalidInput("sections", "a mixed path needs at least one section");
  // The first ground's table walks the range (and checks it); every sum needs
  // that ground at the receiver, so a fault there ends the mixed table too.
  engine.new_case(with_ground(c, {sections.front().sigma_sm, sections.front().eps_r}));
  const Table walk = engine.table(range, watch, accuracy);
  std::vector<double> d_km;
  for (const Row& row : walk.rows) d_km.push_back(row.d_km);
  MixedPathTable mixed = mixed_path_table(engine, c, sections, d_km, watch, accuracy);
  if (walk.status == TableStatus::complete) {
    // A note that ended the walk (a distance that stopped advancing) ends this table too.
    if (mixed.status == TableStatus::complete) mixed.stop_lines = walk.stop_lines;
    return mixed;
  }
  // Section ends beyond the walk's fault may have been computed: the table
  // ends where the walk ended, unless it ended before.
  std::erase_if(mixed.rows, [&](const MixedPathRow& row) { return row.d_km >= walk.fault_d_km; });
  if (mixed.status == TableStatus::complete || mixed.fault_d_km >= walk.fault_d_km) {
    mixed.status = walk.status;
    mixed.fault = walk.fault;
    mixed.fault_d_km = walk.fault_d_km;
    mixed.stop_lines = walk.stop_lines;
  }
  return mixed;
}

}  // namespace terra
