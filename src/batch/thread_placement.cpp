#include "batch/thread_placement.hpp"

#include <sched.h>

namespace terra::batch {

int this_processor() { return sched_getcpu(); }

void move_off_processor(int parent) {
  cpu_set_t allowed;
  if (parent < 0 || sched_getaffinity(0, sizeof allowed, &allowed) != 0) return;
  if (!CPU_ISSET(parent, &allowed) || CPU_COUNT(&allowed) < 2 || this_processor() != parent) return;
  cpu_set_t elsewhere = allowed;
  CPU_CLR(parent, &elsewhere);
  // The first call moves the thread at once; the second frees it again.
  if (sched_setaffinity(0, sizeof elsewhere, &elsewhere) == 0) sched_setaffinity(0, sizeof allowed, &allowed);
}

}  // namespace terra::batch
