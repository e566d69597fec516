#pragma once

// The terra engine: ground-wave propagation over a smooth, homogeneous,
// spherical earth, the tables of the console program without the console.
//
// An Engine holds one run: the case, the antenna heights and the work the
// methods keep from one distance to the next. It follows the dialog exactly:
// new_case is a new-case pass, new_heights a heights-and-distances pass, and
// table the table that such a pass is followed by. Every number it returns is
// the single-precision value the console prints, exactly, as a double.

#include <complex>
#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "terra/codes.hpp"

namespace terra {

// How a table computes W. standard: by the six methods, region by region,
// exactly the console's numbers. exact: the smooth-sphere attenuation
// function itself in extended precision, with no method approximation.
enum class Accuracy { standard, exact };

// What an exact row says about itself, beside its method, which names the
// representation of the attenuation function that served it:
// residue_series (the sum over the modes, beyond the line of sight) or
// contour_integral (the integral along a path above the modes' poles, within it).
struct ExactEstimate {
  double relative_error;  // estimate of |error of w| / |w|; 1 or more: no digit of w is known (w = 0)
  bool within_domain;     // k d >= 10 and (h_lower + h_upper)/d <= 0.1, where the small-angle theory holds

  friend bool operator==(const ExactEstimate&, const ExactEstimate&) = default;
};

// One case as typed at the dialog; the defaults are the dialog's start-up values.
struct Case {
  double freq_mhz = 10.0;       // radio frequency, > 0
  double erp_kw = 1.0;          // effective radiated power, > 0
  Polarisation polarisation = Polarisation::vertical;
  double k_factor = 1.0;        // effective earth radius / earth radius, > 0
  double sigma_sm = 0.01;       // ground conductivity in S/m, > 0
  double eps_r = 10.0;          // ground permittivity relative to free space, > 0
  double h_lower_m = 0.0;       // lower antenna height, >= 0
  double h_upper_m = 0.0;       // higher antenna height, >= h_lower_m
};

// The field of 1 kW e.r.p. at 1 km over a perfectly conducting plane in
// dB(uV/m), the level a field strength is reckoned from:
// e_dbu = it + 10 log10 P(kW) + db_atten - 20 log10 d(km); the
// inverse-distance field of 1 kW is it - 20 log10 d(km).
double field_1kw_1km_dbu();

// The distances of a table: first, first + step, ... while not beyond last,
// accumulated in single precision as the console does; an exact table takes
// them as typed, first + i step in double. first and step > 0.
struct DistanceRange {
  double first_km = 10.0;
  double step_km = 10.0;
  double last_km = 100.0;
};

// One distance of a table.
struct Row {
  double d_km;
  std::optional<double> e_dbu;       // field strength; absent where |W| is below the single-precision range
  std::optional<double> tx_loss_db;  // transmission loss; absent likewise
  double fs_loss_db;                 // free-space loss between isotropic antennas
  std::optional<double> db_atten;    // 20 log10 |W|; absent likewise
  std::complex<double> w;            // attenuation factor W relative to a perfectly conducting plane
  Method method;
  std::vector<std::string> diagnostics;  // the console text of each diagnostic line written at this distance
  // In exact mode: the error estimate and the domain. The row's numbers are
  // then doubles computed from the exact W at the distance as typed (d_km,
  // a double), and method is the representation that served it,
  // residue_series or contour_integral.
  std::optional<ExactEstimate> exact;

  friend bool operator==(const Row&, const Row&) = default;
};

enum class TableStatus {
  complete,          // every distance computed
  arithmetic_fault,  // a distance raised invalid operation, division by zero or overflow
  werf_stop,         // the complex error function's exponential left the single-precision range
};

struct Table {
  std::vector<Row> rows;  // the rows computed, all of them before a fault or stop
  TableStatus status = TableStatus::complete;
  std::string fault;      // names the fault ("division by zero", ...) or the stop; empty when complete
  double fault_d_km = 0;  // the distance whose computation faulted or stopped
  // The console text of the lines written after the last row: those of the
  // distance that faulted or stopped, or the note of a table whose distance
  // stopped advancing.
  std::vector<std::string> stop_lines;

  friend bool operator==(const Table&, const Table&) = default;
};

// How a table handed over a row at a time ended: a Table without its rows,
// each member as in Table.
struct TableEnd {
  TableStatus status = TableStatus::complete;
  std::string fault;
  double fault_d_km = 0;
  std::vector<std::string> stop_lines;

  friend bool operator==(const TableEnd&, const TableEnd&) = default;
};

// Receives the rows of a table, one at a time, in the table's order.
using RowSink = std::function<void(Row&&)>;

// Called after each row of a table held whole, for a caller that may end the
// table from outside (an interrupt, a deadline): an exception from it ends
// the table as one from a RowSink does.
using RowWatch = std::function<void()>;

// A refused input: what() names the quantity, the value and the rule,
// for example "conductivity must be > 0 S/m, got -1"; field() names the
// member of Case or DistanceRange that holds the refused value ("sigma_sm"),
// or the argument that is no such member ("d_km", "sections", "ground").
class InvalidInput : public std::invalid_argument {
 public:
  InvalidInput(std::string field, const std::string& message)
      : std::invalid_argument(message), field_(std::move(field)) {}
  const std::string& field() const { return field_; }

 private:
  std::string field_;
};

// A case whose derived quantities leave the single-precision range (where the
// console program would stop with its arithmetic-fault report). The engine
// keeps its previous case.
class ArithmeticFault : public std::runtime_error {
 public:
  using std::runtime_error::runtime_error;
};

// One run's state. Not shared between threads (two engines in two threads
// are independent); movable. Every call leaves the caller's floating-point
// environment (flags, trap mask, x87 precision and rounding) as it found it
// and installs no signal handler.
class Engine {
 public:
  Engine();  // holds the default Case, derived
  ~Engine();
  Engine(Engine&&) noexcept;
  Engine& operator=(Engine&&) noexcept;

  // As a new-case pass of the dialog. Throws InvalidInput or ArithmeticFault.
  void new_case(const Case& c);
  // As a heights-and-distances pass that changes only the heights. Throws InvalidInput.
  void new_heights(double h_lower_m, double h_upper_m);

  // The table of a heights-and-distances pass with this range. Throws InvalidInput.
  Table table(const DistanceRange& range, Accuracy accuracy = Accuracy::standard);
  // One table over the given distances (each > 0) in the given order. Throws InvalidInput.
  Table table(std::span<const double> d_km, Accuracy accuracy = Accuracy::standard);
  // The same tables, with watch called after each row as take_row is below.
  Table table(const DistanceRange& range, const RowWatch& watch, Accuracy accuracy = Accuracy::standard);
  Table table(std::span<const double> d_km, const RowWatch& watch, Accuracy accuracy = Accuracy::standard);

  // The same tables, handed over a row at a time: take_row gets each row as
  // soon as its distance is computed, exactly the rows that table() returns,
  // and the end (status, fault, its distance, stop lines) is returned, so
  // that no table need be held whole. take_row runs inside the engine's
  // floating-point environment (traps masked); a flag it raises is its own
  // and never ends the table. An exception from take_row ends the table (the
  // engine keeps its case and drops the work kept from the table, as after a
  // fault) and is thrown on. Throws InvalidInput before any row.
  TableEnd table(const DistanceRange& range, const RowSink& take_row, Accuracy accuracy = Accuracy::standard);
  TableEnd table(std::span<const double> d_km, const RowSink& take_row, Accuracy accuracy = Accuracy::standard);

  // The case as held: each value rounded to single precision.
  const Case& current_case() const;

 private:
  struct State;
  std::unique_ptr<State> state_;
};

}  // namespace terra
