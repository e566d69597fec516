#include "batch/table_beside.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <thread>
#include <utility>
#include <vector>

namespace terra::batch {
namespace {

// Rows a batch, and batches computed ahead of the writing (about 600 kB of
// rows at most: fresh pages cost more than a wait). A thread that has to
// wait is woken late on a busy machine, so neither should wait often: a full
// queue is refilled only once it is half empty.
constexpr std::size_t batch_rows = 256;
constexpr std::size_t batches_ahead = 16;

using Batch = std::vector<Row>;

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
  TableEnd end;
  std::exception_ptr failure;

  const auto compute = [&] {
    Batch batch;
    batch.reserve(batch_rows);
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
      batch.reserve(batch_rows);
    };
    try {
      end = engine.table(
          range,
          [&](Row&& row) {
            batch.push_back(std::move(row));
            if (batch.size() == batch_rows) hand_over();
          },
          accuracy);
      if (!batch.empty()) hand_over();
    } catch (const WritingStopped&) {
    } catch (...) {
      failure = std::current_exception();
    }
    {
      std::lock_guard lock(handover.mutex);
      handover.ended = true;
    }
    handover.filled.notify_one();
  };
  std::jthread computing(compute);

  const auto stop_writing = [&] {
    {
      std::lock_guard lock(handover.mutex);
      handover.stopped = true;
    }
    handover.taken.notify_one();
    computing.join();
  };
  try {
    for (;;) {
      Batch batch;
      bool room_made;
      {
        std::unique_lock lock(handover.mutex);
        handover.filled.wait(lock, [&] { return handover.ended || !handover.waiting.empty(); });
        if (handover.waiting.empty()) break;
        batch = std::move(handover.waiting.front());
        handover.waiting.pop_front();
        room_made = handover.waiting.size() == batches_ahead / 2;
      }
      if (room_made) handover.taken.notify_one();
      for (Row& row : batch) take_row(std::move(row));
      batch.clear();
      std::lock_guard lock(handover.mutex);
      handover.spare.push_back(std::move(batch));
    }
  } catch (...) {
    stop_writing();
    throw;
  }
  computing.join();
  if (failure) std::rethrow_exception(failure);
  return end;
}

}  // namespace terra::batch
