// Fuzz target: a whole run of the program (dialog, tables, menu) on arbitrary
// input bytes held in memory. An arithmetic fault, which ends the real
// program with its report, jumps back here instead, so that one process can
// run many inputs; a run that writes more than output_limit bytes is cut
// short, since a valid case may ask for millions of rows.
#include <fenv.h>
#include <setjmp.h>

#include <cstdint>
#include <memory>
#include <sstream>
#include <streambuf>
#include <string>

#include "terra/case/run.hpp"
#include "terra/numeric/fault.hpp"

namespace {

constexpr std::size_t output_limit = 1 << 20;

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

sigjmp_buf fault_return;

void jump_back(terra::Fault) { siglongjmp(fault_return, 1); }

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  std::istringstream in(std::string(reinterpret_cast<const char*>(data), size));
  LimitedSink sink;
  std::ostream out(&sink);
  std::ostream no_report(nullptr);  // the fatal input-error report, dropped: it is expected
  auto console = std::make_unique<terra::console::Console>(in, out, false, no_report);
  auto run = std::make_unique<terra::Run>();
  terra::set_fault_hook(jump_back);
  if (sigsetjmp(fault_return, 1) == 0) {
    terra::install_fault_trap();
    try {
      terra::main_loop(*run, *console);
    } catch (const terra::console::ProgramExit&) {
    } catch (const OutputLimitReached&) {
    }
  }
  // Leave the floating-point unit as the next input expects it: no pending
  // exception, traps off until install_fault_trap sets them again.
  fedisableexcept(FE_ALL_EXCEPT);
  feclearexcept(FE_ALL_EXCEPT);
  __asm__ volatile("fninit");
  sink.stop_limiting();
  return 0;
}
