// Compares cexp_split with its previous kernel over many drawn arguments
// (tests/support/cexp_split_draws.hpp says how they are drawn) and prints,
// per class of draws, how many stored values differed; the exit status is 1
// if any did. Usage: cexp_split_compare [DRAWS [THREADS [SEED]]], by
// default 10^9 draws on up to 8 threads, seed 1.
#include <algorithm>
#include <array>
#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <thread>
#include <vector>

#include "support/cexp_split_draws.hpp"

namespace {

using terra::testing::draw_class_count;

struct Tally {
  std::array<uint64_t, draw_class_count> draws{}, differing{};
};

Tally compare(uint64_t draws, uint64_t seed) {
  terra::testing::DrawSource g(seed);
  Tally t;
  for (uint64_t i = 0; i < draws; ++i) {
    const int c = static_cast<int>(i % draw_class_count);
    const terra::Complex z = terra::testing::draw_argument(g, static_cast<terra::testing::DrawClass>(c));
    ++t.draws[c];
    if (!terra::testing::kernels_agree(z)) {
      ++t.differing[c];
      std::fprintf(stderr, "differs at z = %a %+a i\n", z.re, z.im);
    }
  }
  return t;
}

uint64_t parse_count(const char* text) {
  char* end = nullptr;
  const double value = std::strtod(text, &end);
  if (end == text || *end != '\0' || !(value >= 1 && value < 1e15)) {
    std::fprintf(stderr, "cexp_split_compare: bad count %s\n", text);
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

  const auto start = std::chrono::steady_clock::now();
  std::vector<Tally> tallies(threads);
  std::vector<std::thread> workers;
  for (unsigned i = 0; i < threads; ++i) {
    const uint64_t share = draws / threads + (i < draws % threads ? 1 : 0);
    // Each thread's own stream: the seed and its index, spread by the generator.
    const uint64_t thread_seed = terra::testing::DrawSource(seed * 1'000'003 + i).next();
    workers.emplace_back([&tallies, i, share, thread_seed] { tallies[i] = compare(share, thread_seed); });
  }
  for (std::thread& w : workers) w.join();
  const double seconds = std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();

  uint64_t total = 0, differing = 0;
  for (int c = 0; c < draw_class_count; ++c) {
    uint64_t n = 0, d = 0;
    for (const Tally& t : tallies) n += t.draws[c], d += t.differing[c];
    std::printf("%-9s %12llu draws  %llu differing\n", terra::testing::draw_class_names[c],
                static_cast<unsigned long long>(n), static_cast<unsigned long long>(d));
    total += n, differing += d;
  }
  std::printf("all       %12llu draws  %llu differing  (seed %llu, %u threads, %.0f s)\n",
              static_cast<unsigned long long>(total), static_cast<unsigned long long>(differing),
              static_cast<unsigned long long>(seed), threads, seconds);
  return differing == 0 ? 0 : 1;
}
