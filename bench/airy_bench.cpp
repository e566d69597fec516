// Cost of the split exponential (one per mode and distance in the residue
// series) and of airy_w in its two regions.
#include <benchmark/benchmark.h>

#include "terra/diffraction/airy.hpp"

namespace {

using terra::AiryW;
using terra::Complex;

void BM_CexpSplit(benchmark::State& state) {
  float step = 1e-6f;
  for (auto _ : state) {
    step = -step;
    const terra::Split w = terra::cexp_split(Complex{37.25f, -18.5f + step});
    benchmark::DoNotOptimize(w);
  }
}
BENCHMARK(BM_CexpSplit);

// A new argument each time, so the cache never answers.
void airy_w_at(benchmark::State& state, Complex t) {
  AiryW airy;
  float step = 1e-6f;
  for (auto _ : state) {
    step = -step;
    const terra::Split m = airy.airy_w(Complex{t.re + step, t.im}, terra::AiryKind::w1, 0);
    benchmark::DoNotOptimize(m);
  }
}
BENCHMARK_CAPTURE(airy_w_at, lattice, Complex{1.5f, 2.0f});
BENCHMARK_CAPTURE(airy_w_at, asymptotic, Complex{30.0f, -40.0f});

}  // namespace
