#include "batch/job_pool.hpp"

#include <algorithm>
#include <atomic>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <memory>
#include <mutex>
#include <thread>
#include <vector>

namespace terra::batch {
namespace {

// Each item in turn on the calling thread: with one job there is no thread
// to hand items to, and a hand-over costs more than a short item.
void run_in_turn(std::size_t count, const std::function<void(std::size_t worker, std::size_t item)>& compute,
                 const std::function<void(std::size_t item)>& deliver,
                 const std::function<void(std::size_t delivered)>& tick) {
  for (std::size_t item = 0; item < count; ++item) {
    compute(0, item);
    deliver(item);
    tick(item + 1);
  }
}

}  // namespace

void run_jobs(std::size_t count, std::size_t jobs,
              const std::function<void(std::size_t worker, std::size_t item)>& compute,
              const std::function<void(std::size_t item)>& deliver,
              const std::function<void(std::size_t delivered)>& tick) {
  if (count <= 1 || jobs <= 1) return run_in_turn(count, compute, deliver, tick);
  // Items started beyond the delivered ones, sixteen a worker, so that short
  // items do not leave the workers waiting for room.
  const std::size_t ahead = std::max<std::size_t>(16 * jobs, 64);
  // Items are taken and marked finished without the lock: with short items,
  // a lock taken twice an item by every worker is contended more than it is
  // held. The lock serves the two waits only: a worker's for room ahead of
  // the delivery, and the delivery's for the item it needs next.
  std::mutex mutex;
  std::condition_variable room;
  std::condition_variable finished;
  std::atomic<std::size_t> next{0};       // next item to start
  std::atomic<std::size_t> delivered{0};  // items delivered; changed under the lock
  const std::unique_ptr<std::atomic<bool>[]> done(new std::atomic<bool>[count]());
  // The item whose end the delivery waits for; count when it waits for none.
  // Set under the lock; a worker that finishes it wakes the delivery under the
  // lock. With both the mark and this index sequentially consistent, either
  // the worker sees the wait or the delivery sees the mark, so no wake is lost.
  std::atomic<std::size_t> awaited{count};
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

  // Item `item`, taken by worker `worker`: computed and marked finished, or
  // false after a failure.
  auto compute_item = [&](std::size_t worker, std::size_t item) {
    try {
      compute(worker, item);
    } catch (...) {
      fail(std::current_exception());
      return false;
    }
    done[item] = true;
    if (awaited.load() == item) {
      std::lock_guard lock(mutex);
      finished.notify_one();
    }
    return true;
  };

  auto work = [&](std::size_t worker) {
    for (;;) {
      const std::size_t item = next.fetch_add(1);
      if (item >= count) return;
      if (item >= delivered.load() + ahead) {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stopping || item < delivered.load() + ahead; });
      }
      if (stopping || !compute_item(worker, item)) return;
    }
  };

  std::vector<std::jthread> workers;
  auto stop = [&] {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    room.notify_all();
    workers.clear();  // joins
  };

  // The calling thread is the last worker as well as the delivery: it
  // delivers whatever is finished, and when nothing is, computes an item
  // rather than sleep until one is (a wake-up costs more than a short item);
  // it waits only when every item has been started or none has room.
  const std::size_t own_worker = jobs - 1;
  try {
    for (std::size_t worker = 0; worker < own_worker; ++worker) workers.emplace_back(work, worker);
    while (delivered < count && !stopping) {
      const std::size_t from = delivered;
      std::size_t end = from;
      while (end < count && done[end]) ++end;
      if (end > from) {
        for (std::size_t item = from; item < end; ++item) deliver(item);
        {
          std::lock_guard lock(mutex);
          delivered = end;
        }
        room.notify_all();  // as many more items may start
        tick(end);
        continue;
      }
      if (next.load() < std::min(count, from + ahead)) {
        const std::size_t item = next.fetch_add(1);
        if (item < count && !compute_item(own_worker, item)) break;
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

}  // namespace terra::batch
