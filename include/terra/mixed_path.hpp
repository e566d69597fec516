#pragma once

#include <complex>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "terra/terra.hpp"

namespace terra {

// One section of a mixed path, from the transmitter on: its ground and length.
struct PathSection {
  double sigma_sm;   // conductivity, S/m
  double eps_r;      // relative permittivity
  double length_km;  // > 0
};

// One distance of a mixed path. The decibel values are Millington's: the
// mean of the forward and the reverse sums of the homogeneous values, stored
// in single precision like every value of the engine (in exact accuracy,
// doubles from exact homogeneous rows).
// Within the first section the path is homogeneous and the row is that
// ground's own row, W and method included; beyond it W and the method are
// absent (the sums give a field strength, not a phase).
struct MixedPathRow {
  double d_km = 0;
  std::optional<double> e_dbu;       // absent where a field of the sums is below the single-precision range
  std::optional<double> tx_loss_db;  // absent likewise
  double fs_loss_db = 0;
  std::optional<double> db_atten;    // absent likewise
  std::optional<std::complex<double>> w;
  std::optional<Method> method;
  std::vector<std::string> diagnostics;  // every diagnostic line of the homogeneous rows that entered the sums
  bool section_end = false;              // the distance is the end of a section
  // In exact accuracy: the relative error estimate of the field, half the
  // sum of its terms' estimates (those of the own row within the first
  // section; 1 or more: no digit known), and whether every term lies within
  // the theory's domain.
  std::optional<ExactEstimate> exact;
};

struct MixedPathTable {
  std::vector<MixedPathRow> rows;       // the rows computed (before a fault, if any)
  TableStatus status = TableStatus::complete;
  std::string fault;                    // as Table::fault, of the homogeneous table that faulted
  double fault_d_km = 0;                // the mixed-path distance whose sums needed the faulted row
  std::vector<std::string> stop_lines;  // as Table::stop_lines
};

// Each call here, as each of the engine's, leaves the caller's floating-point
// environment as it found it and computes in the engine's own.

// The end of each section, as distances from the transmitter (stored in
// single precision, as the engine stores every distance).
std::vector<double> section_ends_km(std::span<const PathSection> sections);

// The field along a mixed path at the distances asked (each > 0) and at the
// end of every section, in ascending order. The last section extends beyond
// its end to the farthest distance asked.
// The case gives everything but the ground, which the sections give. Each
// term of the sums is a homogeneous row of its ground at its distance, which
// no other distance asked changes: in the standard accuracy the first row of
// a table that starts at that distance after a new-case pass, as the console
// prints it; in exact accuracy the exact row, with the distances and the
// section ends in double. watch is called after each of those rows and after
// each distance's terms and sums: an exception from it ends the mixed table
// and is thrown on. Throws InvalidInput for an empty path, a section
// length <= 0, a distance <= 0, or a case
// the engine refuses.
MixedPathTable mixed_path_table(Engine& engine, const Case& c, std::span<const PathSection> sections,
                                std::span<const double> d_km, const RowWatch& watch = {},
                                Accuracy accuracy = Accuracy::standard);

// The same at the distances of a range, as a table of that accuracy walks
// them (and at the end of every section). The range is checked as the
// engine's table checks it.
MixedPathTable mixed_path_table(Engine& engine, const Case& c, std::span<const PathSection> sections,
                                const DistanceRange& range, const RowWatch& watch = {},
                                Accuracy accuracy = Accuracy::standard);

}  // namespace terra
