/*
 * Installs the fault trap, then runs the program on the standard streams and returns its status.
 */
#include <unistd.h>

#include <iostream>

#include "terra/case/run.hpp"
#include "terra/numeric/fault.hpp"

int main() {
  std::ios::sync_with_stdio(false);
  terra::install_fault_trap();
  return terra::run_program(std::cin, std::cout, isatty(STDIN_FILENO) == 1);
}
