#include "terra/numeric/fault.hpp"

#include <gtest/gtest.h>

#include <unistd.h>

#include <cfloat>
#include <cstring>
#include <sstream>

#include "terra/case/run.hpp"
#include "terra/numeric/convert.hpp"

namespace terra {
namespace {

// Each fault ends the process at once with its own status and a report that
// names it; nothing returns to the caller.
TEST(FaultTrap, TrappedFaultsAreReportedByName) {
  GTEST_FLAG_SET(death_test_style, "threadsafe");
  volatile long double zero = 0.0L;
  volatile float big = FLT_MAX;
  EXPECT_EXIT(
      {
        install_fault_trap();
        volatile long double r = 1.0L / zero;
        (void)r;
      },
      ::testing::ExitedWithCode(arithmetic_fault_status), "division by zero");
  EXPECT_EXIT(
      {
        install_fault_trap();
        volatile long double r = sqrtl(-1.0L - zero);
        (void)r;
      },
      ::testing::ExitedWithCode(arithmetic_fault_status), "invalid operation");
  EXPECT_EXIT(
      {
        install_fault_trap();
        // Beyond the single-precision range when stored; x87 reports the
        // fault at the next floating-point instruction.
        volatile float stored = Real(static_cast<long double>(big) * 2.0L).value();
        volatile long double next = stored + 1.0L;
        (void)next;
      },
      ::testing::ExitedWithCode(arithmetic_fault_status), "overflow");
}

TEST(FaultTrap, OutOfRangeConversionIsAnOverflow) {
  EXPECT_EQ(trunc_to_int(-2.9L), -2);
  EXPECT_EQ(trunc_to_int(2147483647.9L), 2147483647);
  for (const Ext out_of_range : {2147483648.0L, -2147483649.0L}) {
    try {
      trunc_to_int(out_of_range);
      ADD_FAILURE() << "no fault for " << static_cast<double>(out_of_range);
    } catch (const FaultRaised& raised) {
      EXPECT_EQ(raised.fault, Fault::overflow);
    }
  }
}

// A positive frequency far below the range, 1e-40 MHz, puts the ground's
// conductivity term 18000 sigma / f beyond the single-precision range.
TEST(FaultTrap, FrequencyFarBelowTheRangeEndsTheRun) {
  EXPECT_EXIT(
      {
        install_fault_trap();
        std::istringstream in("T\n1e-40\n/\n/\n/\n/\n/\n");
        std::ostringstream out;
        run_program(in, out, false);
      },
      ::testing::ExitedWithCode(arithmetic_fault_status), "overflow");
}

// The output still buffered at a fault goes out before the report; when it
// cannot be written (here standard output is closed), the report says so.
TEST(FaultTrap, OutputLostAtAFaultIsReported) {
  static const char* const pending = "ROWS NOT YET WRITTEN";
  static const std::size_t size = std::strlen(pending);
  EXPECT_EXIT(
      {
        register_pending_output(&pending, &size);
        close(STDOUT_FILENO);
        report_fault(Fault::overflow);
      },
      ::testing::ExitedWithCode(arithmetic_fault_status),
      "Output error: the output before the fault could not be written to standard output.\n"
      "Arithmetic error: overflow");
}

}  // namespace
}  // namespace terra
