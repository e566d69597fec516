#pragma once

#include <sched.h>

#include <atomic>
#include <memory>
#include <thread>
#include <utility>

namespace terra::batch {

// The processors a thread may run on.
struct Processors {
  cpu_set_t set;
};

// Those the calling thread may run on.
Processors allowed_processors();

// Keeps a thread just started off the calling thread's processor, if one
// of the allowed processors is another; allow() then lets it run on the
// allowed ones again.
void keep_off_this_processor(std::thread::native_handle_type thread, const Processors& allowed);
void allow(const Processors& processors);

// A thread running body, started off the calling thread's processor. Some
// schedulers place a new thread beside its parent, where it waits for the
// parent's time slice or for the load to be balanced, milliseconds later:
// a pool's starter would not start, and each thread it starts would wait
// behind it. The thread is moved before it runs, and once it runs it may run
// wherever its parent may, so that no thread stays kept off a processor.
template <class Body>
std::jthread start_elsewhere(Body body) {
  struct Start {
    Processors parents = allowed_processors();
    std::atomic<bool> moved{false};
  };
  auto start = std::make_shared<Start>();
  std::jthread thread([body = std::move(body), start]() mutable {
    start->moved.wait(false);
    allow(start->parents);
    body();
  });
  keep_off_this_processor(thread.native_handle(), start->parents);
  start->moved = true;
  start->moved.notify_one();
  return thread;
}

}  // namespace terra::batch
