#pragma once

#include <cstddef>
#include <functional>
#include <memory>

namespace terra::batch {

// Computes items 0 .. count-1 on `jobs` threads and calls deliver for each,
// on the calling thread, in index order, once its compute has returned; so
// what deliver writes does not depend on the number of threads. The calling
// thread is one of the `jobs`: it computes an item whenever none is finished
// to deliver, so that short items are not handed from thread to thread (with
// one job or a single item, each item is computed and delivered in turn).
// compute gets the worker's number (0 .. jobs-1), so that each worker can use
// state of its own, and returns the bytes its result holds until delivered:
// a worker starts an item at most sixteen items a worker ahead of the
// delivery, or further while the results waiting hold less than 32 MiB, which
// bounds the memory they take. tick is called
// on the calling thread with the number of items delivered, after each run
// of deliveries and at least five times a second while it waits for an item.
// An exception from compute or deliver stops the workers and is thrown on.
using ComputeItem = std::function<std::size_t(std::size_t worker, std::size_t item)>;
void run_jobs(std::size_t count, std::size_t jobs, const ComputeItem& compute,
              const std::function<void(std::size_t item)>& deliver,
              const std::function<void(std::size_t delivered)>& tick);

// The same with threads started before the items are known: starting a
// thread takes some tens of microseconds, one after another, so a pool of
// fifteen is started by a thread of its own while the caller prepares the
// items. The pool's threads and the calling thread are the jobs; run may be
// called any number of times, one run at a time; the destructor ends the
// threads. A run of fewer items than jobs stops the starting of threads it
// could not use (a file of one case then starts none of fifteen).
class JobPool {
 public:
  explicit JobPool(std::size_t jobs);
  JobPool(const JobPool&) = delete;
  JobPool& operator=(const JobPool&) = delete;
  ~JobPool();

  std::size_t jobs() const { return threads_ + 1; }
  // As run_jobs with min(jobs(), count) jobs; compute's worker numbers are
  // below jobs().
  void run(std::size_t count, const ComputeItem& compute, const std::function<void(std::size_t item)>& deliver,
           const std::function<void(std::size_t delivered)>& tick);

 private:
  struct Shared;
  std::size_t threads_;
  std::unique_ptr<Shared> shared_;
};

}  // namespace terra::batch
