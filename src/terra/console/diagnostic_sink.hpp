#pragma once

#include <initializer_list>

#include "terra/console/format.hpp"

namespace terra::console {

// Where the numerical routines report: their diagnostic lines and the stop of
// a computation that cannot go on. The console shows the lines on the screen
// and ends the run at the stop; the engine records the lines with the
// distance they belong to and ends the table at the stop.
class DiagnosticSink {
 public:
  // Builds the records of format from values, as the console writes them.
  virtual void write(const Format& format, std::initializer_list<Value> values = {}) = 0;

  // The computation cannot go on; does not return.
  [[noreturn]] virtual void stop() = 0;

 protected:
  ~DiagnosticSink() = default;
};

}  // namespace terra::console
