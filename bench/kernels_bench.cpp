// Per-call cost of the numerical kernels, region by region. Each benchmark
// cycles through a fixed set of arguments spread over its region, so that no
// result is reused from one call to the next and every branch of the region
// is taken in proportion.
#include <benchmark/benchmark.h>

#include <array>
#include <cstddef>

#include "scripted_case.hpp"
#include "terra/console/console.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/refine_mode_root.hpp"
#include "terra/flatearth/werf.hpp"
#include "terra/numeric/complex.hpp"

namespace {

using namespace terra;

constexpr std::size_t argument_count = 64;
using Arguments = std::array<Complex, argument_count>;

// An 8 x 8 grid of arguments over [re_first, re_last] x [im_first, im_last].
Arguments grid(float re_first, float re_last, float im_first, float im_last) {
  Arguments z{};
  for (std::size_t i = 0; i < argument_count; ++i) {
    const float u = static_cast<float>(i % 8) / 7.0f;
    const float v = static_cast<float>(i / 8) / 7.0f;
    z[i] = Complex{re_first + u * (re_last - re_first), im_first + v * (im_last - im_first)};
  }
  return z;
}

void werf_over(benchmark::State& state, const Arguments& z) {
  bench::NullBuffer null;
  std::ostream out(&null);
  std::istringstream in;
  console::Console console(in, out, false);
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(werf(z[i], console));
    i = (i + 1) % argument_count;
  }
}

// Taylor series about the nearest grid point: |x| < 4.5, |y| < 3.5, all four quadrants.
void BM_WerfSeries(benchmark::State& state) { werf_over(state, grid(-4.4f, 4.4f, -3.4f, 3.4f)); }
BENCHMARK(BM_WerfSeries);

// Rational Gauss-Hermite form: beyond the series box, where exp(-z^2) stays in range.
void BM_WerfRational(benchmark::State& state) { werf_over(state, grid(4.6f, 40.0f, -4.0f, 4.0f)); }
BENCHMARK(BM_WerfRational);

// One approximate mode root for the ground parameter of a case: the first
// eleven modes start from tabulated zeros, the later ones from the asymptotic
// expansions of the zeros.
void BM_ModeRoots(benchmark::State& state) {
  const int32_t first_mode = static_cast<int32_t>(state.range(0));
  bench::ScriptedCase medium_ground_1mhz({.freq_mhz = "1"});
  const Complex q = medium_ground_1mhz.run().norm.q_imp;
  constexpr int32_t modes_cycled = 8;
  int32_t s = 0;
  for (auto _ : state) {
    Complex t;
    mode_roots(first_mode + s, q, t);
    benchmark::DoNotOptimize(t);
    s = (s + 1) % modes_cycled;
  }
}
BENCHMARK(BM_ModeRoots)->ArgName("first_mode")->Arg(0)->Arg(12);

// One refined mode root (its approximate start included), for the same
// ground parameter and modes.
void BM_RefineModeRoot(benchmark::State& state) {
  const int32_t first_mode = static_cast<int32_t>(state.range(0));
  bench::ScriptedCase medium_ground_1mhz({.freq_mhz = "1"});
  const Complex q = medium_ground_1mhz.run().norm.q_imp;
  AiryW airy;
  constexpr int32_t modes_cycled = 8;
  int32_t s = 0;
  for (auto _ : state) {
    Complex t;
    Split w, w_prime;
    refine_mode_root(first_mode + s, q, t, w, w_prime, airy, medium_ground_1mhz.console());
    benchmark::DoNotOptimize(t);
    s = (s + 1) % modes_cycled;
  }
}
BENCHMARK(BM_RefineModeRoot)->ArgName("first_mode")->Arg(0)->Arg(12);

}  // namespace
