#pragma once

// A case set up as a user types it: the real dialog reads the answers, so the
// derived quantities and the recompute flags are those a run would hold when
// its table starts. The console's output is discarded.
#include <memory>
#include <ostream>
#include <sstream>
#include <string>

#include "null_output.hpp"
#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/case/table.hpp"
#include "terra/console/console.hpp"

namespace terra::bench {

// The answers of a new-case pass, as typed.
struct CaseAnswers {
  std::string freq_mhz;
  std::string ipol = "1";
  std::string sigma_sm = ".01";
  std::string eps_r = "10";
  std::string h_lower_m = "0";
  std::string h_upper_m = "0";
};

class ScriptedCase {
 public:
  explicit ScriptedCase(const CaseAnswers& a)
      : in_("BENCH\n" + a.freq_mhz + "\n1\n" + a.ipol + "\n1\n" + a.sigma_sm + "\n" + a.eps_r + "\n" +
            a.h_lower_m + "\n" + a.h_upper_m + "\n1,1,10000\n"),
        out_(&null_),
        console_(in_, out_, false),
        run_(std::make_unique<Run>()) {
    parameter_dialog(new_case, *run_, console_);
  }

  // One distance of a table: the method selection and the one method
  // routine; returns the method code that computed it.
  int distance(float d_km) {
    run_->path.d_km = d_km;
    compute_distance(*run_, console_);
    return static_cast<int>(run_->norm.method_code);
  }

  Run& run() { return *run_; }
  console::Console& console() { return console_; }

 private:
  static constexpr int32_t new_case = 2;
  NullBuffer null_;
  std::istringstream in_;
  std::ostream out_;
  console::Console console_;
  std::unique_ptr<Run> run_;
};

}  // namespace terra::bench
