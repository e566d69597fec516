#include "batch/job_pool.hpp"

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
  const std::size_t ahead = 4 * jobs;  // items started beyond the delivered ones
  std::mutex mutex;
  // Two conditions, so that an event wakes only who waits for it: a worker
  // waits for room ahead of the delivery, the delivery for the item it is
  // at. (One condition woken on every event has every thread contend for the
  // lock twice per item, which costs more than a short case.)
  std::condition_variable room;
  std::condition_variable finished;
  std::size_t next = 0;       // next item to start
  std::size_t delivered = 0;  // items delivered
  std::vector<char> done(count, 0);
  std::exception_ptr failure;
  bool stopping = false;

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
      if (item == delivered) finished.notify_one();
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
      {
        std::unique_lock lock(mutex);
        finished.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping || done[delivered]; });
        if (failure) break;
        if (!done[delivered]) {
          lock.unlock();
          tick(delivered);
          continue;
        }
      }
      deliver(delivered);
      {
        std::lock_guard lock(mutex);
        ++delivered;
      }
      room.notify_one();  // one more item may start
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
