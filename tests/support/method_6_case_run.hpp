#pragma once

#include <memory>
#include <sstream>
#include <string>

#include "terra/case/dialog.hpp"
#include "terra/case/run.hpp"
#include "terra/console/console.hpp"
#include "terra/diffraction/method_6.hpp"
#include "terra/flatearth/method_1.hpp"

namespace terra::testing {

// A case set up by the real dialog (new-case pass), with the console that the
// method's calls use. The answers start at the frequency prompt.
class CaseRun {
 public:
  explicit CaseRun(const std::string& answers)
      : in_("METHOD 6\n" + answers), console_(in_, out_, false), run_(std::make_unique<terra::Run>()) {
    parameter_dialog(2, *run_, console_);
  }
  terra::Run& run() { return *run_; }

  // The normalised distance of d_km, as the main loop sets it.
  void at_distance(float d_km) {
    run_->path.d_km = d_km;
    run_->path.theta = run_->path.d_km / run_->path.a_eff_km;
    run_->norm.x_dist = run_->norm.m_param * run_->path.theta;
  }
  Complex method_6() {
    terra::Run& r = *run_;
    calc_method_6(r.atten_w, r.control.flag_m6, r.norm, r.path, r.method_6, r.airy, r.refl, console_);
    return r.atten_w;
  }
  Complex method_1() {
    Complex w;
    ReflGeom geom{};
    calc_method_1(w, run_->path, geom, console_);
    return w;
  }

 private:
  std::istringstream in_;
  std::ostringstream out_;
  console::Console console_;
  std::unique_ptr<terra::Run> run_;
};

}  // namespace terra::testing
