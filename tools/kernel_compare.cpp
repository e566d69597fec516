// Compares the split exponential's kernel with its previous form over many
// drawn arguments (tests/support/cexp_split_draws.hpp says how they are
// drawn). Prints, per class, how many results differed; the exit status is 1
// if any did.
// Usage: kernel_compare [DRAWS [THREADS [SEED]]]: DRAWS, by default 10^9, on
// up to 8 threads, seed 1.
#include <algorithm>
#include <array>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <functional>
#include <thread>
#include <vector>

#include "support/cexp_split_draws.hpp"

namespace {

using namespace terra::testing;

constexpr int max_classes = 4;

struct Tally {
  std::array<uint64_t, max_classes> draws{}, differing{};
};

// Draws class i % classes of each i < draws and tallies where differs(g, class) found a difference.
using Trial = std::function<bool(DrawSource&, int)>;

Tally run_share(const Trial& differs, int classes, uint64_t draws, uint64_t seed) {
  DrawSource g(seed);
  Tally t;
  for (uint64_t i = 0; i < draws; ++i) {
    const int c = static_cast<int>(i % classes);
    ++t.draws[c];
    t.differing[c] += differs(g, c);
  }
  return t;
}

uint64_t compare(const char* kernel, const Trial& differs, const char* const* names, int classes, uint64_t draws,
                 unsigned threads, uint64_t seed) {
  const auto start = std::chrono::steady_clock::now();
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    const uint64_t share = draws / threads + (i < draws % threads ? 1 : 0);
    // Each thread's own stream: the seed and its index, spread by the generator.
    const uint64_t thread_seed = DrawSource(seed * 1'000'003 + i).next();
    workers.emplace_back([&, i, share, thread_seed] { tallies[i] = run_share(differs, classes, share, thread_seed); });
  }
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  uint64_t total = 0, differing = 0;
  for (int c = 0; c < classes; ++c) {
    uint64_t n = 0, d = 0;
    for (const Tally& t : tallies) n += t.draws[c], d += t.differing[c];
    std::printf("%-10s %-9s %12llu draws  %llu differing\n", kernel, names[c], static_cast<unsigned long long>(n),
                static_cast<unsigned long long>(d));
    total += n, differing += d;
  }
  std::printf("%-10s all       %12llu draws  %llu differing  (seed %llu, %u threads, %.0f s)\n", kernel,
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(differing),
              static_cast<unsigned long long>(seed), threads, seconds);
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

  const Trial cexp = [](DrawSource& g, int c) { return !kernels_agree(draw_argument(g, static_cast<DrawClass>(c))); };
  const uint64_t differing = compare("cexp_split", cexp, draw_class_names, draw_class_count, draws, threads, seed);
  return differing == 0 ? 0 : 1;
}
