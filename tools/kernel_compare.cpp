// Compares the log10 kernels with the x87 sequence log10_by_fyl2x they
// replace: log10 of an extended argument (the store 20 log10 |W| the program
// makes, and apart from it the extended results) over many drawn arguments
// (tests/support/log10_draws.hpp says how they are drawn); and log10 of a
// stored real, by reduction, over every one of the 2^32 floats, in the stores
// the program makes of it (20 L, 10 L and 10 L + 109.54; log10_draws.hpp).
// There no argument is drawn: the ranges the program passes, distances of
// 0.001 to 10^5 km (with every integer and every sum of 0.01 or 0.1 steps
// there) and powers and frequencies in (0, 10^6], are reported on their own,
// and the differing extended bits are counted apart from the stores.
// Prints, per class, how many results differed; the exit status is 1 if any
// compared value (a stored value) did.
// Usage: kernel_compare [DRAWS [THREADS [SEED]]]: DRAWS drawn arguments, by
// default 10^9, on up to 8 threads, seed 1.
#include <algorithm>
#include <array>
#include <bit>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <iterator>
#include <thread>
#include <vector>

#include "support/log10_draws.hpp"

namespace {

using namespace terra::testing;

constexpr int max_classes = 4;

struct Tally {
  std::array<uint64_t, max_classes> draws{}, differing{}, bits_differing{};
};

struct Outcome {
  bool stores_differ, bits_differ;
};

// Draws class i % classes of each i < draws and tallies what compare(g, class) found.
using Trial = std::function<Outcome(DrawSource&, int)>;

Tally run_share(const Trial& agrees, int classes, uint64_t draws, uint64_t seed) {
  DrawSource g(seed);
  Tally t;
  for (uint64_t i = 0; i < draws; ++i) {
    const int c = static_cast<int>(i % classes);
    const Outcome o = agrees(g, c);
    ++t.draws[c];
    t.differing[c] += o.stores_differ;
    t.bits_differing[c] += o.bits_differ;
  }
  return t;
}

uint64_t compare(const char* kernel, const Trial& agrees, const char* const* names, int classes, uint64_t draws,
                 unsigned threads, uint64_t seed) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    const uint64_t share = draws / threads + (i < draws % threads ? 1 : 0);
    // Each thread's own stream: the seed and its index, spread by the generator.
    const uint64_t thread_seed = DrawSource(seed * 1'000'003 + i).next();
    workers.emplace_back([&, i, share, thread_seed] { tallies[i] = run_share(agrees, classes, share, thread_seed); });
  }
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  uint64_t total = 0, differing = 0;
  for (int c = 0; c < classes; ++c) {
    uint64_t n = 0, d = 0, bits = 0;
    for (const Tally& t : tallies) n += t.draws[c], d += t.differing[c], bits += t.bits_differing[c];
    std::printf("%-10s %-9s %12llu draws  %llu differing", kernel, names[c], static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(d));
    if (bits != d) std::printf("  (%llu extended results differing)", static_cast<unsigned long long>(bits));
    std::printf("\n");
    total += n, differing += d;
  }
  std::printf("%-10s all       %12llu draws  %llu differing  (seed %llu, %u threads, %.0f s)\n", kernel,
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(differing),
              static_cast<unsigned long long>(seed), threads, seconds);
  return differing;
}

// The floats of log10's exhaustive comparison, by range: a float may lie in several.
struct FloatRange {
  const char* name;
  float low, high;  // inclusive; NaN bounds for all bit patterns
};
constexpr FloatRange float_ranges[] = {
    {"distance", 0.001f, 1e5f}, {"power/freq", 0x1p-149f, 1e6f}, {"all floats", NAN, NAN}};
constexpr int float_range_count = std::size(float_ranges);

bool in_range(const FloatRange& range, float x) { return std::isnan(range.low) || (x >= range.low && x <= range.high); }

// log10 of a stored real against the x87 sequence on every float: returns the count of differing stores.
uint64_t compare_stored_log10_everywhere(unsigned threads) {
  const auto start = std::chrono::steady_clock::now();
  struct RangeTally {
    std::array<uint64_t, float_range_count> values{}, stores_differing{}, bits_differing{};
  };
  std::vector<RangeTally> tallies(threads);
  std::vector<std::thread> workers;
  constexpr uint64_t patterns = uint64_t{1} << 32;
  for (unsigned i = 0; i < threads; ++i) {
    workers.emplace_back([&, i] {
      RangeTally& t = tallies[i];
      for (uint64_t bits = i; bits < patterns; bits += threads) {
        const float x = std::bit_cast<float>(static_cast<uint32_t>(bits));
        const StoredLog10Comparison c = compare_stored_log10(x);
        for (int r = 0; r < float_range_count; ++r) {
          if (!in_range(float_ranges[r], x)) continue;
          ++t.values[r];
          t.stores_differing[r] += c.stores_differ;
          t.bits_differing[r] += c.bits_differ;
        }
      }
    });
  }
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  uint64_t differing = 0;
  for (int r = 0; r < float_range_count; ++r) {
    uint64_t n = 0, stores = 0, bits = 0;
    for (const RangeTally& t : tallies) n += t.values[r], stores += t.stores_differing[r], bits += t.bits_differing[r];
    std::printf("log10 of a stored real %-10s %11llu floats  %llu stores differing  (%llu extended results differing)\n",
                float_ranges[r].name, static_cast<unsigned long long>(n), static_cast<unsigned long long>(stores),
                static_cast<unsigned long long>(bits));
    if (std::isnan(float_ranges[r].low)) differing = stores;
  }
  std::printf("log10 of a stored real: every float, %u threads, %.0f s\n", threads, seconds);
  return differing;
}

uint64_t parse_count(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value >= 1 && value < 1e15)) {
    std::fprintf(stderr, "kernel_compare: bad count %s\n", text);
    std::exit(2);
  }
  return static_cast<uint64_t>(value);
}

}  // namespace

int main(int argc, char** argv) {
  const uint64_t draws = argc > 1 ? parse_count(argv[1]) : 1'000'000'000ull;
  const unsigned threads = argc > 2 ? static_cast<unsigned>(parse_count(argv[2]))
                                    : std::clamp(std::thread::hardware_concurrency(), 1u, 8u);
  const uint64_t seed = argc > 3 ? parse_count(argv[3]) : 1;

  const Trial log = [](DrawSource& g, int c) {
    const ExtendedLog10Comparison o = compare_extended_log10(draw_log10_argument(g, static_cast<Log10Class>(c)));
    return Outcome{o.store_differs, o.bits_differ};
  };
  const uint64_t differing = compare("log10", log, log10_class_names, log10_class_count, draws, threads, seed) +
                             compare_stored_log10_everywhere(threads);
  return differing == 0 ? 0 : 1;
}
