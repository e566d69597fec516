#include "batch/compute/table_beside.hpp"

#include <condition_variable>
#include <deque>
#include <exception>
#include <mutex>
#include <optional>
#include <system_error>
#include <thread>
#include <utility>
#include <vector>

#include "batch/compute/thread_placement.hpp"

namespace terra::batch {
namespace {

// Rows a batch, and batches computed ahead of the writing. A thread that
// has to wait is woken late on a busy machine, so neither side should wait
// often: a full queue is refilled only once it is half empty.
constexpr std::size_t batch_rows = 256;
constexpr std::size_t batches_ahead = 16;

// Ends the computing side's table when the writing side has stopped.
struct WritingStopped {};

// The rows crossing from the computing thread to the writing one, in
// batches, under one lock.
class Handover {
 public:
  // The computing side's: hands the batch over (waiting while the queue is
  // full) and leaves it empty; throws WritingStopped once the writing has
  // failed.
  void hand_over(std::vector<Row>& batch) {
    std::unique_lock lock(mutex_);
    if (waiting_.size() >= batches_ahead)
      taken_.wait(lock, [&] { return stopped_ || waiting_.size() <= batches_ahead / 2; });
    if (stopped_) throw WritingStopped{};
    waiting_.push_back(std::exchange(batch, {}));
    lock.unlock();
    filled_.notify_one();
    batch.reserve(batch_rows);
  }

  // The computing side's: no more batches will come.
  void end() {
    {
      std::lock_guard lock(mutex_);
      ended_ = true;
    }
    filled_.notify_one();
  }

  // The writing side's: takes each batch to take_row as it comes, until the
  // table has ended or take_row has failed (its exception kept in failure).
  void write_all(const RowSink& take_row, std::exception_ptr& failure) {
    try {
      while (auto batch = next_batch())
        for (Row& row : *batch) take_row(std::move(row));
    } catch (...) {
      failure = std::current_exception();
      {
        std::lock_guard lock(mutex_);
        stopped_ = true;
      }
      taken_.notify_one();
    }
  }

 private:
  std::optional<std::vector<Row>> next_batch() {
    std::unique_lock lock(mutex_);
    filled_.wait(lock, [&] { return ended_ || !waiting_.empty(); });
    if (waiting_.empty()) return std::nullopt;
    std::vector<Row> batch = std::move(waiting_.front());
    waiting_.pop_front();
    const bool room_made = waiting_.size() == batches_ahead / 2;
    lock.unlock();
    if (room_made) taken_.notify_one();
    return batch;
  }

  std::mutex mutex_;
  std::condition_variable filled_;  // a batch is waiting, or the table has ended
  std::condition_variable taken_;   // a batch was taken, or the writing has stopped
  std::deque<std::vector<Row>> waiting_;
  bool ended_ = false;    // the computing side is done
  bool stopped_ = false;  // the writing side has failed
};

}  // namespace

TableEnd table_beside(Engine& engine, const DistanceRange& range, const RowSink& take_row, Accuracy accuracy) {
  Handover handover;
  std::exception_ptr writing_failure;
  // The computing side runs here, where the engine is: the first rows are
  // computed while the writing thread starts, which takes longer than a
  // hundred of them. A thread the system refuses leaves the whole table to
  // this one.
  std::jthread writing;
  try {
    writing = start_elsewhere([&] { handover.write_all(take_row, writing_failure); });
  } catch (const std::system_error&) {
    return engine.table(range, take_row, accuracy);
  }
  const auto end_writing = [&] {
    handover.end();
    writing.join();
  };
  std::vector<Row> batch;
  batch.reserve(batch_rows);
  TableEnd end;
  try {
    const RowSink gather = [&](Row&& row) {
      batch.push_back(std::move(row));
      if (batch.size() == batch_rows) handover.hand_over(batch);
    };
    end = engine.table(range, gather, accuracy);
    if (!batch.empty()) handover.hand_over(batch);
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
