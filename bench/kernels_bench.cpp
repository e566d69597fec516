// Per-call cost of the numerical kernels, region by region. Each benchmark
// cycles through a fixed set of arguments spread over its region, so that no
// result is reused from one call to the next and every branch of the region
// is taken in proportion.
#include <benchmark/benchmark.h>

#include <array>
#include <cmath>
#include <cstddef>

#include "scripted_case.hpp"
#include "terra/console/console.hpp"
#include "terra/diffraction/mode_roots.hpp"
#include "terra/diffraction/refine_mode_root.hpp"
#include "terra/flatearth/werf.hpp"
#include "terra/numeric/complex.hpp"
#include "terra/numeric/log10.hpp"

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

// log10 of a stored real by the x87 sequence (fyl2x) and by reduction.
// Independent calls cycle through 64 distances, log-uniform from 1 m to
// 10 000 km; dependent ones make each argument from the previous result,
// which measures the latency (the chain's own conversion to single precision
// included, alike for both).
std::array<float, argument_count> log10_distances() {
  std::array<float, argument_count> d{};
  for (std::size_t i = 0; i < argument_count; ++i) d[i] = std::pow(10.0f, -3.0f + 7.0f * static_cast<float>(i) / 63.0f);
  return d;
}

template <class Argument, class Log10>
void log10_independent(benchmark::State& state, const std::array<Argument, argument_count>& arguments,
                       Log10 log10_of) {
  std::size_t i = 0;
  for (auto _ : state) {
    benchmark::DoNotOptimize(log10_of(arguments[i]));
    i = (i + 1) % argument_count;
  }
}

template <class Log10>
void log10_dependent(benchmark::State& state, Log10 log10_of) {
  float x = 2.5f;
  for (auto _ : state) {
    x = static_cast<float>(log10_of(x) + 2.0L);
    benchmark::DoNotOptimize(x);
  }
}

long double by_fyl2x(float x) { return log10_by_fyl2x(x); }
long double by_reduction(float x) { return log10_of_single(x); }

void BM_Log10Fyl2x(benchmark::State& state) { log10_independent(state, log10_distances(), by_fyl2x); }
void BM_Log10Reduction(benchmark::State& state) { log10_independent(state, log10_distances(), by_reduction); }
void BM_Log10Fyl2xDependent(benchmark::State& state) { log10_dependent(state, by_fyl2x); }
void BM_Log10ReductionDependent(benchmark::State& state) { log10_dependent(state, by_reduction); }
BENCHMARK(BM_Log10Fyl2x);
BENCHMARK(BM_Log10Reduction);
BENCHMARK(BM_Log10Fyl2xDependent);
BENCHMARK(BM_Log10ReductionDependent);

// log10 of an extended argument by the x87 sequence and by reduction, on
// moduli of single-precision components as the program forms |W|: 64 of
// them, log-uniform from 1e-12 to 0.5, or each from the previous result.
std::array<long double, argument_count> log10_moduli() {
  std::array<long double, argument_count> w{};
  for (std::size_t i = 0; i < argument_count; ++i) {
    const float m = std::pow(10.0f, -12.0f + 11.7f * static_cast<float>(i) / 63.0f);
    w[i] = abs(CExt{0.6f * m, -0.8f * m});
  }
  return w;
}

// Each modulus from the previous result, through the store 20 log10 |W| the program makes.
template <class Log10>
void log10_extended_dependent(benchmark::State& state, Log10 log10_of) {
  float re = 0.03f;
  for (auto _ : state) {
    const float db = static_cast<float>(20.0L * log10_of(abs(CExt{re, 0.04f})));
    re = db * 1e-4f + 0.03f;
    benchmark::DoNotOptimize(re);
  }
}

long double extended_by_fyl2x(long double x) { return log10_by_fyl2x(x); }
long double extended_by_reduction(long double x) { return log10_of_extended(x); }

void BM_Log10ExtendedFyl2x(benchmark::State& state) {
  log10_independent(state, log10_moduli(), extended_by_fyl2x);
}
void BM_Log10ExtendedReduction(benchmark::State& state) {
  log10_independent(state, log10_moduli(), extended_by_reduction);
}
void BM_Log10ExtendedFyl2xDependent(benchmark::State& state) { log10_extended_dependent(state, extended_by_fyl2x); }
void BM_Log10ExtendedReductionDependent(benchmark::State& state) {
  log10_extended_dependent(state, extended_by_reduction);
}
BENCHMARK(BM_Log10ExtendedFyl2x);
BENCHMARK(BM_Log10ExtendedReduction);
BENCHMARK(BM_Log10ExtendedFyl2xDependent);
BENCHMARK(BM_Log10ExtendedReductionDependent);

}  // namespace
