#pragma once

#include <functional>

#include "terra/case/run.hpp"
#include "terra/console/console.hpp"
#include "terra/console/diagnostic_sink.hpp"
#include "terra/console/fixed_record.hpp"
#include "terra/console/format.hpp"
#include "terra/terra.hpp"

namespace terra {

// The decibel values of the current distance, as stored. Where |W| is below
// the single-precision range (W = 0) the field has no decibel value: e_dbu,
// tx_loss_db and db_atten are then absent.
struct RowValues {
  Real d_km;
  bool has_decibels;
  Real e_dbu, tx_loss_db, db_atten;
  Real fs_loss_db;
};

// The row of a table: distance F9.2, field strength F8.1, transmission loss
// F6.1, free-space loss F7.2, as the console builds it in place, one per
// table distance; and the same row as a format, where a field without a
// decibel value shows Value::unshowable().
inline constexpr console::FixedRecord<4> table_record({{{10, 9, 2}, {1, 8, 1}, {8, 6, 1}, {8, 7, 2}}});
extern const console::Format table_row;

// One distance of a table, run.path.d_km: its normalised distance, the method
// selection and the one method routine, which leaves W in run.atten_w.
void compute_distance(Run& run, console::DiagnosticSink& diagnostics);

// The row of the distance just computed.
RowValues row_values(const Run& run);

// Shows that row on the console, as table_row.
void write_row(const Run& run, console::Console& console);

// Whether the method of the distance just computed (2, 5 or 6) found its
// single-precision value short of significance and computed the distance
// again in extended precision.
bool extended_path_taken(const Run& run);

// One step of the walk below: run.path.d_km advanced by the increment;
// false where the walk ends there.
bool advance_distance(Run& run, console::DiagnosticSink& diagnostics);

// The distances of run.control's range in turn, as run.path.d_km: from the
// first distance in steps of the increment, the distance accumulated in
// single precision and compared unrounded with the last. The walk also ends
// when the stored distance stops advancing. At each distance
// distance_done() is called; false ends the walk. (Templates, so that the
// callbacks of a table's rows are inlined: no call through a function
// object, and nothing allocated that a fault leaving the table by a jump,
// as in the fuzz target, could leave behind.)
template <class DistanceDone>
void walk_distances(Run& run, console::DiagnosticSink& diagnostics, DistanceDone&& distance_done) {
  run.path.d_km = run.control.d_min_km;
  while (distance_done() && advance_distance(run, diagnostics)) {
  }
}

// The distances of an exact table's range, as typed: first + i step in
// double while not beyond last (a sum within a few units of rounding of last
// is last itself, so that 0.1, 0.1, 0.3 ends at 0.3), each handed to distance_done (false ends the
// walk) and stored in run.path.d_km too, where a fault is reported. The walk
// also ends, with the note of the walk above, where a distance is no farther
// than the one before.
void walk_exact_distances(const DistanceRange& range, Run& run, console::DiagnosticSink& diagnostics,
                          const std::function<bool(double)>& distance_done);

// The table of run.control's range: compute_distance at each distance of the
// walk, then row_done(); false ends the table.
template <class RowDone>
void run_table(Run& run, console::DiagnosticSink& diagnostics, RowDone&& row_done) {
  walk_distances(run, diagnostics, [&] {
    compute_distance(run, diagnostics);
    return row_done();
  });
}

// What a heights-and-distances pass does to the kept work before its table:
// the mode factors and the method-6 set-up are computed afresh.
void start_pass(RunControl& control);

}  // namespace terra
