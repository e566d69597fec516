#pragma once

#include "terra/terra.hpp"

namespace terra::batch {

// engine.table(range, take_row, accuracy), computed on the calling thread
// while take_row runs on a thread of its own: the rows go over in batches,
// in the table's order, so that computing a table's distances and writing
// its rows overlap. The distances are computed one after another as ever, by
// the one engine: the same rows and the same end. An exception on either
// side (a refusal, a failed write in take_row) ends both and is thrown here;
// what take_row uses is not used by the calling thread until the call
// returns, and take_row runs outside the engine's floating-point
// environment. Where the system refuses the thread, the table is
// engine.table's on the calling thread alone.
TableEnd table_beside(Engine& engine, const DistanceRange& range, const RowSink& take_row, Accuracy accuracy);

}  // namespace terra::batch
