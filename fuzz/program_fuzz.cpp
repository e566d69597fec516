// Fuzz target: a whole run of the program (dialog, tables, menu) on arbitrary
// input bytes held in memory. An arithmetic fault, which ends the real
// program with its report, jumps back here instead, so that one process can
// run many inputs. Two kinds of valid but unbounded work are cut short, so
// that the fuzzer's timeout still means a hang:
// - a run that writes more than output_limit bytes (a valid case may ask
//   for millions of rows);
// - a run on a ground with a permittivity below that of free space, once it
//   has used slow_case_cpu_s of processor time. Such a ground puts q near
//   the real axis, where the mode-root continuation takes a step count that
//   grows with |q|^2 and may run for hours; no real ground gets there.
// A run that ends must end with the normal stop (0), the fatal input
// error (1) or an arithmetic fault.
#include <fenv.h>
#include <setjmp.h>
#include <signal.h>
#include <sys/time.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "terra/case/run.hpp"
#include "terra/numeric/fault.hpp"

namespace {

constexpr std::size_t output_limit = 1 << 18;
constexpr int slow_case_cpu_s = 2;

struct OutputLimitReached {};

// Counts what the console writes and cuts the run off once, at output_limit;
// after that, and once the run is over, it discards quietly.
class LimitedSink : public std::streambuf {
 public:
  void stop_limiting() { limiting_ = false; }

 protected:
  std::streamsize xsputn(const char*, std::streamsize n) override {
    written_ += static_cast<std::size_t>(n);
    if (limiting_ && written_ > output_limit) {
      limiting_ = false;
      throw OutputLimitReached{};
    }
    return n;
  }
  int_type overflow(int_type c) override { return xsputn(nullptr, 1) == 1 ? c : traits_type::eof(); }

 private:
  std::size_t written_ = 0;
  bool limiting_ = true;
};

sigjmp_buf run_return;
const terra::Run* current_run = nullptr;

// An arithmetic fault: back to the harness instead of the report and exit.
void on_sigfpe(int) { siglongjmp(run_return, 1); }

// The program's trap with the harness's handler in place of the report.
void install_harness_trap() {
  terra::install_fault_trap();
  struct sigaction action {};
  action.sa_handler = on_sigfpe;
  sigemptyset(&action.sa_mask);
  sigaction(SIGFPE, &action, nullptr);
}

// The processor-time alarm: only a run on a ground below free space is cut.
void on_cpu_alarm(int) {
  if (current_run != nullptr && current_run->inputs.eps_r < 1.0f) siglongjmp(run_return, 2);
}

void set_cpu_alarm(int seconds) {
  itimerval timer{};
  timer.it_value.tv_sec = seconds;
  setitimer(ITIMER_VIRTUAL, &timer, nullptr);
}

}  // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  struct sigaction action {};
  action.sa_handler = on_cpu_alarm;
  sigemptyset(&action.sa_mask);
  sigaction(SIGVTALRM, &action, nullptr);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  LimitedSink sink;
  std::ostream out(&sink);
  // A stream swallows what its buffer throws unless told to pass it on.
  out.exceptions(std::ios::badbit);
  std::ostream no_report(nullptr);  // the fatal input-error report, dropped: it is expected
  auto console = std::make_unique<terra::console::Console>(in, out, false, no_report);
  auto run = std::make_unique<terra::Run>();
  current_run = run.get();
  if (sigsetjmp(run_return, 1) == 0) {
    set_cpu_alarm(slow_case_cpu_s);
    install_harness_trap();
    try {
      terra::main_loop(*run, *console);
    } catch (const terra::console::ProgramExit& exit) {
      if (exit.status != 0 && exit.status != 1) __builtin_trap();
    } catch (const OutputLimitReached&) {
    } catch (const terra::FaultRaised&) {
      // An out-of-range conversion: the arithmetic fault the program reports.
    }
  }
  set_cpu_alarm(0);
  current_run = nullptr;
  // The console flushes once more when it goes: a stream that was cut off
  // must not throw then.
  out.exceptions(std::ios::goodbit);
  out.clear();
  // Leave the floating-point unit as the next input expects it: no pending
  // exception, traps off until install_harness_trap sets them again.
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  __asm__ volatile("fninit");
  sink.stop_limiting();
  return 0;
}
