#pragma once

#include <cstddef>

namespace terra {

// Exit status of a run ended by an arithmetic fault (invalid operation,
// division by zero, overflow). 0 is the normal stop, 1 the fatal input error.
inline constexpr int arithmetic_fault_status = 3;

// What the fault report names.
enum class Fault { invalid_operation, division_by_zero, overflow, unknown };

// The fault's name in the report ("division by zero", ...).
const char* fault_name(Fault fault);

// Thrown where a computed real cannot be converted to an integer: the
// computation cannot go on. The console program reports it as the trapped
// overflow; the engine ends the table with it.
struct FaultRaised {
  Fault fault;
};

// Unmasks the invalid-operation, division-by-zero and overflow traps of the
// floating-point unit and installs the SIGFPE handler that reports them.
// Underflow and inexact results stay masked.
void install_fault_trap();

// The output the fault handler writes to standard output before its report,
// so that everything the program has produced reaches the screen first. The
// console registers its buffer here for its lifetime (null withdraws it);
// the handler reads *size bytes at data. Process-wide, like the trap: a
// signal handler can reach nothing else. The engine never uses it.
void register_pending_output(const char* const* data, const std::size_t* size);

// Writes the pending output, then the report naming the fault to standard
// error, and ends the program with arithmetic_fault_status. Safe to call from
// the signal handler.
[[noreturn]] void report_fault(Fault fault) noexcept;

}  // namespace terra
