// Cost of a method-5 distance: with the mode data held (flag 3, the common
// case within a table) against rebuilding them for new heights (flag 2) and
// for a new case (flag 1).
#include <benchmark/benchmark.h>

#include <sstream>

#include "terra/diffraction/method_5.hpp"

namespace {

using namespace terra;

void BM_Method5(benchmark::State& state) {
  const int32_t entry_flag = static_cast<int32_t>(state.range(0));
  NormParams norm;
  norm.q_imp = Complex{2.07f, -2.20f};
  norm.x_dist = 2.0f;
  norm.y_upper = 5.0f;
  norm.y_lower = 1.0f;
  Method5Cache cache;
  AiryW airy;
  std::istringstream in;
  std::ostringstream out;
  console::Console console(in, out, false);
  Complex w;
  int32_t flag = 1;
  calc_method_5(w, flag, norm, cache, airy, console);
  for (auto _ : state) {
    flag = entry_flag;
    calc_method_5(w, flag, norm, cache, airy, console);
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_Method5)->Arg(3)->Arg(2)->Arg(1);

}  // namespace
