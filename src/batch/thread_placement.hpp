#pragma once

#include <thread>
#include <utility>

namespace terra::batch {

// The processor the calling thread runs on, or -1 if the system does not say.
int this_processor();

// Run first by a thread just started by a thread on processor `parent`:
// moves it to another processor, then lets it run on any allowed one again.
// Some schedulers place a new thread beside its parent, where the two share
// one processor until the load is balanced, some hundreds of microseconds
// later: the parent, reading the case file, runs at half speed meanwhile,
// and a pool's threads, each started beside the last, queue behind each
// other. Nothing is moved where only one processor is allowed, or where the
// system refuses.
void move_off_processor(int parent);

// A thread running body that first moves off the calling thread's processor.
template <class Body>
std::jthread start_elsewhere(Body body) {
  return std::jthread([body = std::move(body), parent = this_processor()]() mutable {
    move_off_processor(parent);
    body();
  });
}

}  // namespace terra::batch
