/*
 * Turns a trapped SIGFPE into a report and an exit. The handler maps the signal code to a Fault;
 * report_fault then writes out the registered buffer, names the fault on standard error and ends
 * the process. Two file-level pointers, set through register_pending_output, are how the handler
 * finds that buffer.
 */
#include "terra/numeric/fault.hpp"

#include <fenv.h>
#include <signal.h>
#include <unistd.h>

#include <cstring>

namespace terra {
namespace {

// These point to the owner's own pointer and size, so the handler reads the values current at the
// fault, even if the buffer has moved or grown since registration.
const char* const* pending_data = nullptr;
const std::size_t* pending_size = nullptr;

// Writes all of text to fd; false if a write failed.
bool write_all(int fd, const char* text, std::size_t length) {
  while (length > 0) {
    // write may take only part of the text: if 4096 of 10000 bytes go out, the next pass sends the
    // remaining 5904.
    const ssize_t written = ::write(fd, text, length);
    if (written <= 0) return false;
    text += written;
    length -= static_cast<std::size_t>(written);
  }
  return true;
}

Fault fault_of(int si_code) {
  switch (si_code) {
    case FPE_FLTINV: return Fault::invalid_operation;
    case FPE_FLTDIV:
    case FPE_INTDIV: return Fault::division_by_zero;
    case FPE_FLTOVF:
    case FPE_INTOVF: return Fault::overflow;
    default: return Fault::unknown;
  }
}

void on_sigfpe(int, siginfo_t* info, void*) { report_fault(fault_of(info->si_code)); }

}  // namespace

const char* fault_name(Fault fault) {
  switch (fault) {
    case Fault::invalid_operation: return "invalid operation";
    case Fault::division_by_zero: return "division by zero";
    case Fault::overflow: return "overflow";
    case Fault::unknown: break;
  }
  return "floating-point exception";
}

void register_pending_output(const char* const* data, const std::size_t* size) {
  pending_data = data;
  pending_size = size;
}

void report_fault(Fault fault) noexcept {
  bool output_lost = false;
  if (pending_data != nullptr && pending_size != nullptr && *pending_data != nullptr) {
    output_lost = !write_all(STDOUT_FILENO, *pending_data, *pending_size);
  }
  // The output that was still buffered is lost: say so, since the report
  // promises everything produced before it.
  static const char lost[] = "\nOutput error: the output before the fault could not be written to standard output.";
  if (output_lost) write_all(STDERR_FILENO, lost, sizeof lost - 1);
  static const char prefix[] = "\nArithmetic error: ";
  static const char suffix[] = " in a floating-point computation; the program has stopped.\n";
  const char* name = fault_name(fault);
  write_all(STDERR_FILENO, prefix, sizeof prefix - 1);
  write_all(STDERR_FILENO, name, std::strlen(name));
  write_all(STDERR_FILENO, suffix, sizeof suffix - 1);
  // _exit runs no atexit handlers or stream flushes, which a signal handler may not safely call.
  _exit(arithmetic_fault_status);
}

void install_fault_trap() {
  struct sigaction action {};
  action.sa_sigaction = on_sigfpe;
  action.sa_flags = SA_SIGINFO;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
  // Old flags are cleared before unmasking: an x87 flag still set would trap at a later, unrelated
  // instruction.
  feclearexcept(FE_ALL_EXCEPT);
  feenableexcept(FE_INVALID | FE_DIVBYZERO | FE_OVERFLOW);
}

}  // namespace terra
