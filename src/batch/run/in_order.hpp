#pragma once

#include <algorithm>
#include <condition_variable>
#include <cstddef>
#include <exception>
#include <functional>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>
#include <vector>

namespace terra::batch {

// Computes items 0 .. count-1 in chunks of consecutive items on up to `jobs`
// worker threads, and hands each chunk's result to deliver on the calling
// thread, in order, so that what deliver writes does not depend on the
// number of threads. A chunk is an eighth of a worker's share, at most 64
// items: few hand-overs, and the last chunks leave no worker idle for long.
// compute(worker, first, end) computes items first .. end-1; its worker
// number (0 .. jobs-1) lets each worker keep state of its own. A worker
// starts a chunk while the chunks waiting for delivery hold fewer than
// sixteen items a worker or less than 32 MiB (bytes_of a result), which
// bounds the memory they take. deliver(end, result) is told how many items
// have been delivered once it returns. With one job or one item, or where the system
// refuses every thread, each chunk is computed and delivered in turn on the
// calling thread. An exception from compute or deliver stops the workers and
// is thrown on.
template <class Result>
class InOrder {
 public:
  using Compute = std::function<Result(std::size_t worker, std::size_t first, std::size_t end)>;
  using Deliver = std::function<void(std::size_t end, Result&& result)>;
  using BytesOf = std::function<std::size_t(const Result&)>;

  static void run(std::size_t count, std::size_t jobs, const Compute& compute, const Deliver& deliver,
                  const BytesOf& bytes_of) {
    InOrder run(count, std::max<std::size_t>(jobs, 1), compute, bytes_of);
    if (count > 1 && jobs > 1) run.start_workers(jobs);
    if (!run.first_worker_.joinable()) return run.in_turn(deliver);
    try {
      run.deliver_all(deliver);
    } catch (...) {
      run.stop();
      throw;
    }
    run.stop();
    run.first_worker_.join();  // once the others have been joined
    if (run.failure_) std::rethrow_exception(run.failure_);
  }

 private:
  struct Chunk {
    Result result{};
    std::size_t bytes = 0;
    bool done = false;
  };

  InOrder(std::size_t count, std::size_t jobs, const Compute& compute, const BytesOf& bytes_of)
      : count_(count),
        chunk_size_(std::clamp<std::size_t>(count / (8 * jobs), 1, 64)),
        chunk_count_((count + chunk_size_ - 1) / chunk_size_),
        chunks_ahead_(std::max<std::size_t>(16 * jobs / chunk_size_, 1)),
        compute_(compute),
        bytes_of_(bytes_of),
        chunks_(chunk_count_) {}

  std::size_t first(std::size_t chunk) const { return chunk * chunk_size_; }
  std::size_t end(std::size_t chunk) const { return std::min(count_, (chunk + 1) * chunk_size_); }

  void in_turn(const Deliver& deliver) {
    for (std::size_t chunk = 0; chunk < chunk_count_; ++chunk)
      deliver(end(chunk), compute_(0, first(chunk), end(chunk)));
  }

  // The first worker starts the others, then works beside them, so that
  // the calling thread goes on to the delivery at once and the first chunks
  // are computed while the later threads start (some tens of microseconds
  // each, one after another).
  void start_workers(std::size_t jobs) {
    const std::size_t wanted = std::min(jobs, chunk_count_);
    try {
      first_worker_ = std::jthread([this, wanted] {
        std::vector<std::jthread> others;  // joined once this one has worked
        try {
          while (others.size() + 1 < wanted)
            others.emplace_back([this](std::size_t worker) { work(worker); }, others.size() + 1);
        } catch (const std::system_error&) {
          // A thread the system refuses leaves the chunks to those started.
        } catch (const std::bad_alloc&) {
          // So does one there is no memory for.
        }
        work(0);
      });
    } catch (const std::system_error&) {
      // Refused, the first worker leaves every chunk to the calling thread.
    }
  }

  // Whether a worker may start the next chunk; under the lock.
  bool may_start() const { return next_chunk_ < delivered_chunks_ + chunks_ahead_ || held_bytes_ < held_bound; }

  void work(std::size_t worker) {
    for (;;) {
      std::size_t chunk;
      {
        std::unique_lock lock(mutex_);
        room_.wait(lock, [&] { return stopping_ || next_chunk_ == chunk_count_ || may_start(); });
        if (stopping_ || next_chunk_ == chunk_count_) return;
        chunk = next_chunk_++;
      }
      Chunk finished;
      try {
        finished.result = compute_(worker, first(chunk), end(chunk));
        finished.bytes = bytes_of_(finished.result);
      } catch (...) {
        fail(std::current_exception());
        return;
      }
      finished.done = true;
      {
        std::lock_guard lock(mutex_);
        held_bytes_ += finished.bytes;
        chunks_[chunk] = std::move(finished);
      }
      finished_.notify_one();
    }
  }

  void deliver_all(const Deliver& deliver) {
    for (std::size_t chunk = 0; chunk < chunk_count_; ++chunk) {
      Chunk ready;
      {
        std::unique_lock lock(mutex_);
        finished_.wait(lock, [&] { return stopping_ || chunks_[chunk].done; });
        if (stopping_) return;
        ready = std::move(chunks_[chunk]);
      }
      deliver(end(chunk), std::move(ready.result));
      {
        std::lock_guard lock(mutex_);
        delivered_chunks_ = chunk + 1;
        held_bytes_ -= ready.bytes;
      }
      room_.notify_all();
    }
  }

  void fail(std::exception_ptr error) {
    {
      std::lock_guard lock(mutex_);
      if (!failure_) failure_ = error;
    }
    stop();
  }

  void stop() {
    {
      std::lock_guard lock(mutex_);
      stopping_ = true;
    }
    room_.notify_all();
    finished_.notify_all();
  }

  static constexpr std::size_t held_bound = std::size_t{32} << 20;
  const std::size_t count_, chunk_size_, chunk_count_, chunks_ahead_;
  const Compute& compute_;
  const BytesOf& bytes_of_;
  std::mutex mutex_;
  std::condition_variable room_;      // the workers': a chunk was delivered, or the run stops
  std::condition_variable finished_;  // the delivery's: a chunk was finished, or the run stops
  std::vector<Chunk> chunks_;
  std::size_t next_chunk_ = 0, delivered_chunks_ = 0, held_bytes_ = 0;
  bool stopping_ = false;
  std::exception_ptr failure_;
  std::jthread first_worker_;  // last, so joined before the rest is destroyed
};

}  // namespace terra::batch
