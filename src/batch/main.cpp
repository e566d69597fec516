#include <csignal>
#include <cstdio>
#include <iostream>

#include "batch/run_batch.hpp"

int main(int argc, char** argv) {
  // A closed pipe or an exceeded file-size limit is reported as a failed
  // write, not a silent death.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  std::ios::sync_with_stdio(false);
  return terra::batch::run_batch(argc, argv);
}
