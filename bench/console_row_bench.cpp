// Cost of the result-table output: one Fw.d field, and one whole row record
// written through the console (four fields, the record model, buffering).
#include <benchmark/benchmark.h>

#include <ostream>
#include <sstream>
#include <streambuf>
#include <string>

#include "terra/console/console.hpp"
#include "terra/console/fields.hpp"

namespace {

using namespace terra::console;

// A stream that drops what it is given, so the benchmark measures the
// console, not a string growing without end.
class DiscardBuffer : public std::streambuf {
 protected:
  std::streamsize xsputn(const char*, std::streamsize count) override { return count; }
  int_type overflow(int_type c) override { return traits_type::not_eof(c); }
};

void FixedField(benchmark::State& state) {
  std::string out;
  float value = 89.53f;
  for (auto _ : state) {
    out.clear();
    append_fixed(out, value, 8, 1);
    benchmark::DoNotOptimize(out.data());
    value += 0.01f;
  }
}
BENCHMARK(FixedField);

void RowRecord(benchmark::State& state) {
  DiscardBuffer discard;
  std::ostream screen(&discard);
  std::istringstream no_input;
  Console console(no_input, screen, false);
  const Format row{skip(10), F(9, 2), skip(1), F(8, 1), skip(8), F(6, 1), skip(8), F(7, 2)};
  float d_km = 10.0f;
  for (auto _ : state) {
    console.write(row, {d_km, 89.53f, 66.41f, 72.45f});
    d_km += 10.0f;
  }
}
BENCHMARK(RowRecord);

}  // namespace
