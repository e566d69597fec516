#include "batch/job_pool.hpp"

#include <algorithm>
#include <chrono>
#include <condition_variable>
#include <exception>
#include <mutex>
#include <thread>
#include <vector>

namespace terra::batch {

void run_jobs(std::size_t count, std::size_t jobs,
              const std::function<void(std::size_t worker, std::size_t item)>& compute,
              const std::function<void(std::size_t item)>& deliver,
              const std::function<void(std::size_t delivered)>& tick) {
  if (count == 1) {
    // One item has nothing to run beside it: no thread is started for it.
    compute(0, 0);
    deliver(0);
    return tick(1);
  }
  // Items started beyond the delivered ones, sixteen a worker, so that short
  // items do not leave the workers waiting for room; the delivery wakes for a
  // batch of finished items, not for each.
  const std::size_t ahead = std::max<std::size_t>(16 * jobs, 64);
  const std::size_t batch = ahead / 4;
  std::mutex mutex;
  // Two conditions, so that an event wakes only who waits for it: a worker
  // waits for room ahead of the delivery, the delivery for its next batch.
  // (One condition woken on every event has every thread contend for the
  // lock twice per item, which costs more than a short case.)
  std::condition_variable room;
  std::condition_variable finished;
  std::size_t next = 0;       // next item to start
  std::size_t delivered = 0;  // items delivered
  std::vector<char> done(count, 0);
  std::exception_ptr failure;
  bool stopping = false;

  // The end of the run of finished items from the delivery, looked at as far
  // as a batch beyond it.
  auto finished_until = [&](std::size_t limit) {
    std::size_t end = delivered;
    while (end < limit && done[end]) ++end;
    return end;
  };
  auto batch_ready = [&] {
    const std::size_t limit = std::min(count, delivered + batch);
    return finished_until(limit) == limit;
  };

  auto work = [&](std::size_t worker) {
    for (;;) {
      std::size_t item;
      {
        std::unique_lock lock(mutex);
        room.wait(lock, [&] { return stopping || next >= count || next < delivered + ahead; });
        if (stopping || next >= count) return;
        item = next++;
      }
      try {
        compute(worker, item);
      } catch (...) {
        std::lock_guard lock(mutex);
        if (!failure) failure = std::current_exception();
        stopping = true;
        room.notify_all();
        finished.notify_all();
        return;
      }
      std::lock_guard lock(mutex);
      done[item] = 1;
      if (item < delivered + batch && batch_ready()) finished.notify_one();
    }
  };

  std::vector<std::jthread> workers;
  for (std::size_t worker = 0; worker < jobs; ++worker) workers.emplace_back(work, worker);
  auto stop = [&] {
    {
      std::lock_guard lock(mutex);
      stopping = true;
    }
    room.notify_all();
    workers.clear();  // joins
  };

  try {
    while (delivered < count) {
      std::size_t end;
      {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping || batch_ready(); });
        if (failure) break;
        // After a wait for a whole batch, what is finished goes out.
        end = finished_until(count);
      }
      for (std::size_t item = delivered; item < end; ++item) deliver(item);
      if (end > delivered) {
        {
          std::lock_guard lock(mutex);
          delivered = end;
        }
        room.notify_all();  // as many more items may start
      }
      tick(delivered);
    }
  } catch (...) {
    stop();
    throw;
  }
  stop();
  if (failure) std::rethrow_exception(failure);
}

}  // namespace terra::batch
