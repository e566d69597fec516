// Compares write_shortest with std::to_chars for every one of the 2^32
// single-precision values, on every core; prints the number of values whose
// texts differ (and the first few), and the time taken.
//
//     build/shortest_float_compare
#include <charconv>
#include <bit>
#include <chrono>
#include <cstdint>
#include <cstdio>
#include <cstring>
#include <mutex>
#include <thread>
#include <vector>

#include "batch/shortest_float.hpp"

// Walks every 32-bit pattern as a float, formats it with both routines and compares the texts byte
// for byte. Workers count mismatches privately and add them to a shared total once, at their end;
// any mismatch makes the exit status 1.
int main() {
  using namespace std::chrono;
  const auto start = steady_clock::now();
  // hardware_concurrency may return 0, which would start no workers and report success with
  // nothing compared.
  const unsigned threads = std::max(1u, std::thread::hardware_concurrency());
  constexpr std::uint64_t all = std::uint64_t{1} << 32;
  std::mutex mutex;
  std::uint64_t differing = 0;
  std::vector<std::jthread> workers;
  for (unsigned t = 0; t < threads; ++t) {
    workers.emplace_back([&, t] {
      std::uint64_t found = 0;
      // The counter is 64-bit because a 32-bit one would wrap before reaching 2^32. With 8
      // threads, worker 3 takes 3, 11, 19 and so on, so no pattern is shared.
      for (std::uint64_t bits = t; bits < all; bits += threads) {
        const auto value = std::bit_cast<float>(static_cast<std::uint32_t>(bits));
        char expected[64], got[terra::batch::shortest_float_length];
        const char* expected_end = std::to_chars(expected, expected + sizeof expected, value).ptr;
        const char* got_end = terra::batch::write_shortest(got, value);
        const auto length = static_cast<std::size_t>(expected_end - expected);
        if (static_cast<std::size_t>(got_end - got) == length && std::memcmp(expected, got, length) == 0) continue;
        // The limit of five is per worker; later mismatches are still counted.
        if (++found <= 5) {
          std::lock_guard lock(mutex);
          std::printf("0x%08x: to_chars %.*s, write_shortest %.*s\n", static_cast<unsigned>(bits),
                      static_cast<int>(length), expected, static_cast<int>(got_end - got), got);
        }
      }
      std::lock_guard lock(mutex);
      differing += found;
    });
  }
  // Destroying each jthread joins it, so differing is final when read below without the lock.
  workers.clear();
  std::printf("%llu of 2^32 values differ; %.1f s on %u threads\n", static_cast<unsigned long long>(differing),
              duration<double>(steady_clock::now() - start).count(), threads);
  return differing == 0 ? 0 : 1;
}
