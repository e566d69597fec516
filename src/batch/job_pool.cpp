#include "batch/job_pool.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cstdint>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <system_error>
#include <thread>
#include <vector>

#include "batch/thread_placement.hpp"

namespace terra::batch {
namespace {

constexpr std::size_t cache_line = 64;

// Each item in turn on the calling thread: with one job there is no thread
// to hand items to, and a hand-over costs more than a short item.
void run_in_turn(std::size_t count, const ComputeItem& compute, const std::function<void(std::size_t item)>& deliver,
                 const std::function<void(std::size_t delivered)>& tick) {
  for (std::size_t item = 0; item < count; ++item) {
    compute(0, item);
    deliver(item);
    tick(item + 1);
  }
}

// The part of a run that each thread other than the calling one takes.
using WorkerPart = std::function<void(std::size_t worker)>;

// The items on jobs - 1 other threads and the calling one (worker jobs - 1):
// start_workers sets the others to work, end_workers returns once none of
// them is in the run any longer.
void run_items(std::size_t count, std::size_t jobs, const ComputeItem& compute,
               const std::function<void(std::size_t item)>& deliver,
               const std::function<void(std::size_t delivered)>& tick,
               const std::function<void(const WorkerPart&)>& start_workers, const std::function<void()>& end_workers) {
  // How far the workers may run ahead of the delivery: sixteen items a
  // worker, and beyond that while the results waiting hold less than a
  // bound. Short items thus never wait for room while a thread that holds
  // the next item to deliver is descheduled (on a loaded machine, for a
  // scheduler tick, in which the others compute thousands of them); long
  // ones wait before their results fill the memory.
  const std::size_t ahead = std::max<std::size_t>(16 * jobs, 64);
  constexpr std::size_t held_bound = std::size_t{32} << 20;
  // Items are taken and marked finished without the lock: with short items,
  // a lock taken twice an item by every worker is contended more than it is
  // held. The lock serves the two waits only: a worker's for room ahead of
  // the delivery, and the delivery's for the item it needs next.
  std::mutex mutex;
  std::condition_variable room;
  std::condition_variable finished;
  // Each counter on a cache line of its own: those the workers change and
  // those they only read would otherwise move between the cores together.
  alignas(cache_line) std::atomic<std::size_t> next{0};       // next item to start
  alignas(cache_line) std::atomic<std::size_t> delivered{0};  // items delivered; changed under the lock
  alignas(cache_line) std::atomic<std::size_t> held{0};       // bytes of the finished results not delivered; lowered under the lock
  const std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[count]());
  // Of each result, written before its item is marked done; left
  // uninitialised, its pages are first touched by the workers.
  const std::unique_ptr<std::size_t[]> bytes = std::make_unique_for_overwrite<std::size_t[]>(count);
  // The item whose end the delivery waits for; count when it waits for none.
  // Set under the lock, then the mark looked at; a worker that finishes it
  // wakes the delivery under the lock (mark_finished), so no wake is lost.
  alignas(cache_line) std::atomic<std::size_t> awaited{count};
  std::atomic<bool> stopping{false};
  std::exception_ptr failure;  // under the lock

  auto fail = [&](std::exception_ptr error) {
    {
      std::lock_guard lock(mutex);
      if (!failure) failure = error;
      stopping = true;
    }
    room.notify_all();
    finished.notify_all();
  };

  auto has_room = [&](std::size_t item) { return item < delivered.load() + ahead || held.load() < held_bound; };

  // Marks items first .. end-1, computed, as finished, their results'
  // bytes counted first (so that the delivery, which lowers the count,
  // never passes it), and wakes the delivery if it waits for one of them.
  // A run's items are marked together: a mark is a store that the other
  // cores see, with a full barrier after it, and the marks of neighbouring
  // runs share cache lines. The barrier orders the marks before the look at
  // the awaited item, as the delivery sets that before it looks at the
  // mark: either the delivery sees the mark or the worker sees the wait.
  auto mark_finished = [&](std::size_t first, std::size_t end, std::size_t run_bytes) {
    if (first == end) return;
    held += run_bytes;
    for (std::size_t item = first; item < end; ++item) done[item].store(true, std::memory_order_release);
    std::atomic_thread_fence(std::memory_order_seq_cst);
    if (const std::size_t waited_for = awaited.load(); waited_for >= first && waited_for < end) {
      std::lock_guard lock(mutex);
      finished.notify_one();
    }
  };

  // A run of consecutive items taken at once: the marks and results of
  // neighbouring items share cache lines, which pass between the cores
  // when neighbours go to different workers; and the counter of the next
  // item is contended once a run, not once an item. Runs stay short enough
  // that the last of them leave no worker idle for long.
  const std::size_t own_worker = jobs - 1;  // the calling thread's number
  const std::size_t run = std::clamp<std::size_t>(count / (64 * jobs), 1, 16);
  // Computes the items of the run from first and marks them finished;
  // false after a failure or a stop. A worker that must wait for room
  // first marks the items it has finished, which the delivery may need.
  // The calling thread makes the room and so never waits for it: it takes
  // a run only where the first item has room, and may pass the bound by the
  // rest of that run.
  auto compute_run = [&](std::size_t worker, std::size_t first) {
    const std::size_t end = std::min(count, first + run);
    std::size_t unmarked = first, unmarked_bytes = 0;
    for (std::size_t item = first; item < end; ++item) {
      if (worker != own_worker && !has_room(item)) {
        mark_finished(unmarked, item, unmarked_bytes);
        unmarked = item;
        unmarked_bytes = 0;
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stopping || has_room(item); });
      }
      if (stopping) return false;
      try {
        bytes[item] = compute(worker, item);
      } catch (...) {
        fail(std::current_exception());
        return false;
      }
      unmarked_bytes += bytes[item];
    }
    mark_finished(unmarked, end, unmarked_bytes);
    return true;
  };

  auto work = [&](std::size_t worker) {
    for (;;) {
      const std::size_t first = next.fetch_add(run);
      if (first >= count || !compute_run(worker, first)) return;
    }
  };

  const WorkerPart worker_part(work);  // held until the workers have left the run
  auto stop = [&] {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    room.notify_all();
    end_workers();
  };

  // The calling thread is the last worker as well as the delivery: it
  // delivers whatever is finished, and when nothing is, computes a run of
  // items rather than sleep until one is (a wake-up costs more than a short
  // item); it waits only when every item has been started or none has room.
  try {
    start_workers(worker_part);
    while (delivered < count && !stopping) {
      const std::size_t from = delivered;
      std::size_t end = from;
      while (end < count && done[end]) ++end;
      if (end > from) {
        std::size_t delivered_bytes = 0;
        for (std::size_t item = from; item < end; ++item) {
          deliver(item);
          delivered_bytes += bytes[item];
        }
        {
          std::lock_guard lock(mutex);
          delivered = end;
          held -= delivered_bytes;
        }
        room.notify_all();  // as many more items may start
        tick(end);
        continue;
      }
      if (const std::size_t unstarted = next.load(); unstarted < count && has_room(unstarted)) {
        const std::size_t first = next.fetch_add(run);
        if (first < count && !compute_run(own_worker, first)) break;
        continue;
      }
      std::unique_lock lock(mutex);
      awaited = from;
      finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping || done[from]; });
      awaited = count;
      lock.unlock();
      tick(from);
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace

void run_jobs(std::size_t count, std::size_t jobs, const ComputeItem& compute,
              const std::function<void(std::size_t item)>& deliver,
              const std::function<void(std::size_t delivered)>& tick) {
  if (count <= 1 || jobs <= 1) return run_in_turn(count, compute, deliver, tick);
  std::vector<std::jthread> workers;
  run_items(
      count, jobs, compute, deliver, tick,
      [&](const WorkerPart& work) {
        for (std::size_t worker = 0; worker + 1 < jobs; ++worker) workers.emplace_back(work, worker);
      },
      [&] { workers.clear(); });  // joins
}

struct JobPool::Shared {
  std::mutex mutex;
  std::condition_variable wake;  // a thread's: a run has started, or the pool ends
  std::condition_variable left;  // the run's: its last thread has left it
  const WorkerPart* work = nullptr;  // the current run's part; none between runs
  std::uint64_t runs = 0;            // runs started
  std::size_t busy = 0;              // threads in the current run
  std::size_t wanted;                // threads to start, with the starter
  bool ending = false;
  std::jthread starter;  // starts the others, then serves as thread 0

  // A thread's life: the part of each run it wakes in time for, until the end.
  void serve(std::size_t worker) {
    std::uint64_t seen = 0;
    std::unique_lock lock(mutex);
    for (;;) {
      wake.wait(lock, [&] { return ending || runs != seen; });
      if (ending) return;
      seen = runs;
      if (!work) continue;  // the run ended before this thread woke
      const WorkerPart& part = *work;
      ++busy;
      lock.unlock();
      part(worker);
      lock.lock();
      if (--busy == 0) left.notify_all();
    }
  }
};

JobPool::JobPool(std::size_t jobs) : threads_(jobs > 1 ? jobs - 1 : 0), shared_(std::make_unique<Shared>()) {
  if (threads_ == 0) return;
  shared_->wanted = threads_;
  // A starter the system refuses leaves the pool without threads.
  try {
    shared_->starter = start_elsewhere([this] {
      Shared& s = *shared_;
      std::vector<std::jthread> others;  // joined once this thread has served
      for (std::size_t worker = 1; worker < threads_; ++worker) {
        {
          std::lock_guard lock(s.mutex);
          if (s.ending || worker >= s.wanted) break;
        }
        // A thread the system refuses leaves the others the work.
        try {
          others.push_back(start_elsewhere([&s, worker] { s.serve(worker); }));
        } catch (const std::system_error&) {
          break;
        }
      }
      s.serve(0);
    });
  } catch (const std::system_error&) {
    threads_ = 0;
  }
}

JobPool::~JobPool() {
  if (!shared_->starter.joinable()) return;
  {
    std::lock_guard lock(shared_->mutex);
    shared_->ending = true;
  }
  shared_->wake.notify_all();
  shared_->starter.join();
}

void JobPool::run(std::size_t count, const ComputeItem& compute, const std::function<void(std::size_t item)>& deliver,
                  const std::function<void(std::size_t delivered)>& tick) {
  Shared& s = *shared_;
  if (threads_ > 0) {
    std::lock_guard lock(s.mutex);
    s.wanted = std::min(s.wanted, std::max<std::size_t>(count, 1) - 1);
  }
  if (count <= 1 || threads_ == 0) return run_in_turn(count, compute, deliver, tick);
  run_items(
      count, jobs(), compute, deliver, tick,
      [&](const WorkerPart& work) {
        {
          std::lock_guard lock(s.mutex);
          s.work = &work;
          ++s.runs;
        }
        s.wake.notify_all();
      },
      [&] {
        std::unique_lock lock(s.mutex);
        s.work = nullptr;
        s.left.wait(lock, [&] { return s.busy == 0; });
      });
}

}  // namespace terra::batch
