#include <pthread.h>

#include <csignal>
#include <cstdio>
#include <iostream>

#include "batch/run_batch.hpp"

namespace {

// The threads' stacks: a case needs well under 1 MiB (every run of the suite
// passes in 384 KiB). The default, the stack limit (8 MiB), puts a pool of
// fifteen workers beyond the C library's cache of thread stacks, and ending
// them then unmaps their stacks one by one, some hundreds of microseconds;
// 2 MiB stacks stay cached.
void use_small_thread_stacks() {
  constexpr std::size_t stack_bytes = std::size_t{2} << 20;
  pthread_attr_t attributes;
  if (pthread_attr_init(&attributes) != 0) return;
  if (pthread_attr_setstacksize(&attributes, stack_bytes) == 0) pthread_setattr_default_np(&attributes);
  pthread_attr_destroy(&attributes);
}

}  // namespace

int main(int argc, char** argv) {
  // A closed pipe or an exceeded file-size limit is reported as a failed
  // write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  use_small_thread_stacks();
  return terra::batch::run_batch(argc, argv);
}
