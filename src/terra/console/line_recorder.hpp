#pragma once

#include <string>
#include <utility>
#include <vector>

#include "terra/console/build_records.hpp"
#include "terra/console/diagnostic_sink.hpp"

namespace terra::console {

// Thrown by LineRecorder::stop: the computation cannot go on.
struct ComputationStopped {};

// A diagnostic sink that keeps the text of every line written to it, as the
// console would show it, instead of showing it; its stop throws
// ComputationStopped.
class LineRecorder final : public DiagnosticSink {
 public:
  void write(const Format& format, std::initializer_list<Value> values = {}) override {
    build_records(format, values, record_,
                  [this](const std::string& record) { lines_.emplace_back(record_text(record)); });
  }
  [[noreturn]] void stop() override { throw ComputationStopped{}; }

  // The lines written since the last take.
  std::vector<std::string> take_lines() { return std::exchange(lines_, {}); }

 private:
  std::string record_;
  std::vector<std::string> lines_;
};

}  // namespace terra::console
