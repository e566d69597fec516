#include "batch/compute/table_beside.hpp"

#include <condition_variable>
#include <cstdint>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <string>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/run/thread_placement.hpp"

namespace terra::batch {
namespace {

// Rows a batch, and batches computed ahead of the writing (256 kB of rows
// at most: fresh pages cost more than a wait). A thread that has to
// wait is woken late on a busy machine, so neither should wait often: a full
// queue is refilled only once it is half empty.
constexpr std::size_t batch_rows = 256;
constexpr std::size_t batches_ahead = 16;

// A row as it crosses from one thread to the other: its numbers, presence
// and method in one cache line, where a Row takes more than two (each line
// moves from one core's cache to the other's, which costs more than packing
// and unpacking); what few rows have (diagnostic lines, an exact estimate)
// goes beside, in the batch.
struct PackedRow {
  static constexpr std::uint8_t has_e_dbu = 1, has_tx_loss_db = 2, has_db_atten = 4;
  double d_km, e_dbu, tx_loss_db, fs_loss_db, db_atten, w_re, w_im;
  std::uint8_t method;
  std::uint8_t present;   // has_... of the values held
  std::uint32_t details;  // 1 + the index of the row's details in the batch; 0: none
};
static_assert(sizeof(PackedRow) == 64);

struct RowDetails {
  std::vector<std::string> diagnostics;
  std::optional<ExactEstimate> exact;
};

struct Batch {
  std::vector<PackedRow> rows;
  std::vector<RowDetails> details;

  std::size_t size() const { return rows.size(); }
  bool empty() const { return rows.empty(); }
  void clear() {
    rows.clear();
    details.clear();
  }

  void add(Row&& row) {
    std::uint32_t index = 0;
    if (!row.diagnostics.empty() || row.exact) {
      details.push_back({std::move(row.diagnostics), row.exact});
      index = static_cast<std::uint32_t>(details.size());
    }
    rows.push_back({row.d_km, row.e_dbu.value_or(0), row.tx_loss_db.value_or(0), row.fs_loss_db,
                    row.db_atten.value_or(0), row.w.real(), row.w.imag(), static_cast<std::uint8_t>(row.method),
                    static_cast<std::uint8_t>((row.e_dbu ? PackedRow::has_e_dbu : 0) |
                                              (row.tx_loss_db ? PackedRow::has_tx_loss_db : 0) |
                                              (row.db_atten ? PackedRow::has_db_atten : 0)),
                    index});
  }

  // The i-th row as it was added (its diagnostic lines moved out of the batch).
  Row unpack(std::size_t i) {
    const PackedRow& packed = rows[i];
    const auto present = [&](std::uint8_t bit, double value) {
      return packed.present & bit ? std::optional<double>(value) : std::nullopt;
    };
    Row row{packed.d_km,
            present(PackedRow::has_e_dbu, packed.e_dbu),
            present(PackedRow::has_tx_loss_db, packed.tx_loss_db),
            packed.fs_loss_db,
            present(PackedRow::has_db_atten, packed.db_atten),
            {packed.w_re, packed.w_im},
            static_cast<Method>(packed.method),
            {},
            {}};
    if (packed.details > 0) {
      RowDetails& more = details[packed.details - 1];
      row.diagnostics = std::move(more.diagnostics);
      row.exact = more.exact;
    }
    return row;
  }
};

// What the two threads share, under one lock.
struct Handover {
  std::mutex mutex;
  std::condition_variable filled;  // a batch is waiting, or the table has ended
  std::condition_variable taken;   // a batch was taken, or the writing has stopped
  std::deque<Batch> waiting;
  std::vector<Batch> spare;  // taken batches, emptied, for the computing side to fill again
  bool ended = false;        // the computing side is done
  bool stopped = false;      // the writing side has failed
};

// Ends the computing side's table when the writing side has stopped.
struct WritingStopped {};

}  // namespace

TableEnd table_beside(Engine& engine, const DistanceRange& range, const RowSink& take_row, Accuracy accuracy) {
  Handover handover;
  std::exception_ptr writing_failure;

  // The writing side: takes each batch as it is handed over, until the
  // table has ended or take_row has failed.
  const auto write = [&] {
    try {
      for (;;) {
        Batch batch;
        bool room_made;
        {
          std::unique_lock lock(handover.mutex);
          handover.filled.wait(lock, [&] { return handover.ended || !handover.waiting.empty(); });
          if (handover.waiting.empty()) return;
          batch = std::move(handover.waiting.front());
          handover.waiting.pop_front();
          room_made = handover.waiting.size() == batches_ahead / 2;
        }
        if (room_made) handover.taken.notify_one();
        for (std::size_t i = 0; i < batch.size(); ++i) take_row(batch.unpack(i));
        batch.clear();
        std::lock_guard lock(handover.mutex);
        handover.spare.push_back(std::move(batch));
      }
    } catch (...) {
      writing_failure = std::current_exception();
      {
        std::lock_guard lock(handover.mutex);
        handover.stopped = true;
      }
      handover.taken.notify_one();
    }
  };
  // The computing side runs here, where the engine is: the first rows are
  // computed while the writing thread starts, which takes longer than a
  // hundred of them. A thread the system refuses leaves the whole table to
  // this one.
  std::jthread writing;
  try {
    writing = start_elsewhere(write);
  } catch (const std::system_error&) {
    return engine.table(range, take_row, accuracy);
  }
  const auto end_writing = [&] {
    {
      std::lock_guard lock(handover.mutex);
      handover.ended = true;
    }
    handover.filled.notify_one();
    writing.join();
  };

  Batch batch;
  batch.rows.reserve(batch_rows);
  const auto hand_over = [&] {
    std::unique_lock lock(handover.mutex);
    if (handover.waiting.size() >= batches_ahead)
      handover.taken.wait(lock, [&] { return handover.stopped || handover.waiting.size() <= batches_ahead / 2; });
    if (handover.stopped) throw WritingStopped{};
    handover.waiting.push_back(std::exchange(batch, {}));
    if (!handover.spare.empty()) {
      batch = std::move(handover.spare.back());
      handover.spare.pop_back();
    }
    lock.unlock();
    handover.filled.notify_one();
    batch.rows.reserve(batch_rows);
  };
  TableEnd end;
  try {
    end = engine.table(
        range,
        [&](Row&& row) {
          batch.add(std::move(row));
          if (batch.size() == batch_rows) hand_over();
        },
        accuracy);
    if (!batch.empty()) hand_over();
  } catch (const WritingStopped&) {
  } catch (...) {
    end_writing();
    throw;
  }
  end_writing();
  if (writing_failure) std::rethrow_exception(writing_failure);
  return end;
}

}  // namespace terra::batch
