#include <unistd.h>

#include <csignal>
#include <iostream>

#include "terra/case/run.hpp"
#include "terra/numeric/fault.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  terra::install_fault_trap();
  // A pipe whose reader has gone and an exceeded file size are failed writes
  // like any other, reported with the output error's status, not deaths by
  // signal that would lose the report.
  std::signal(SIGPIPE, SIG_IGN);
  std::signal(SIGXFSZ, SIG_IGN);
  return terra::run_program(std::cin, std::cout, isatty(STDIN_FILENO) == 1);
}
