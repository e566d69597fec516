#include "batch/compute/thread_placement.hpp"

#include <pthread.h>

namespace terra::batch {

Processors allowed_processors() {
  Processors allowed;
  if (sched_getaffinity(0, sizeof allowed.set, &allowed.set) != 0) CPU_ZERO(&allowed.set);
  return allowed;
}

void keep_off_this_processor(std::thread::native_handle_type thread, const Processors& allowed) {
  Processors elsewhere = allowed;
  const int here = sched_getcpu();
  if (here < 0 || !CPU_ISSET(here, &elsewhere.set) || CPU_COUNT(&elsewhere.set) < 2) return;
  CPU_CLR(here, &elsewhere.set);
  pthread_setaffinity_np(thread, sizeof elsewhere.set, &elsewhere.set);
}

void allow(const Processors& processors) {
  if (CPU_COUNT(&processors.set) > 0) sched_setaffinity(0, sizeof processors.set, &processors.set);
}

}  // namespace terra::batch
