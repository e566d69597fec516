#include "batch/run/in_order.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace terra::batch {
namespace {

// Items of uneven length (every seventh sleeps), so that chunks finish out
// of order on several threads.
void uneven_work(std::size_t item) {
  if (item % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// A chunk's result: the items it computed, in the order computed.
using Items = std::vector<std::size_t>;

TEST(InOrder, DeliversEveryItemOnceInOrderAfterItsCompute) {
  for (const std::size_t jobs : {1u, 2u, 4u, 15u})
    for (const std::size_t count : {0u, 1u, 2u, 5u, 3000u}) {
      const std::string name = std::to_string(count) + " items on " + std::to_string(jobs) + " jobs";
      std::vector<std::atomic<int>> computed(count);
      Items delivered;
      std::vector<std::size_t> ends;
      std::atomic<bool> worker_in_range{true};
      InOrder<Items>::run(
          count, jobs,
          [&](std::size_t worker, std::size_t first, std::size_t end) {
            if (worker >= jobs) worker_in_range = false;
            Items items;
            for (std::size_t item = first; item < end; ++item) {
              uneven_work(item);
              ++computed[item];
              items.push_back(item);
            }
            return items;
          },
          [&](std::size_t end, Items&& items) {
            for (const std::size_t item : items) {
              EXPECT_EQ(computed[item], 1) << name << ", item " << item;
              delivered.push_back(item);
            }
            ends.push_back(end);
            EXPECT_EQ(end, delivered.size()) << name;
          },
          // Some results large enough that the bound on the bytes held applies.
          [](const Items& items) { return items.front() % 5 == 0 ? std::size_t{20} << 20 : std::size_t{100}; });
      EXPECT_TRUE(worker_in_range) << name;
      ASSERT_EQ(delivered.size(), count) << name;
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(delivered[i], i) << name;
      if (count > 0) {
        EXPECT_EQ(ends.back(), count) << name;
      }
    }
}

// An exception from either side stops the run and reaches the caller; no
// item after it is delivered.
TEST(InOrder, AnExceptionFromComputeOrDeliverIsThrownOn) {
  constexpr std::size_t count = 2000, failing = 700;
  for (const std::size_t jobs : {1u, 3u, 15u})
    for (const bool in_compute : {true, false}) {
      const std::string name = std::string(in_compute ? "compute" : "deliver") + " on " + std::to_string(jobs);
      std::size_t delivered = 0;
      const auto fail_at = [&](bool side, std::size_t item) {
        if (side && item == failing) throw std::runtime_error("item " + std::to_string(item));
      };
      try {
        InOrder<Items>::run(
            count, jobs,
            [&](std::size_t, std::size_t first, std::size_t end) {
              Items items;
              for (std::size_t item = first; item < end; ++item) {
                uneven_work(item);
                fail_at(in_compute, item);
                items.push_back(item);
              }
              return items;
            },
            [&](std::size_t, Items&& items) {
              for (const std::size_t item : items) {
                fail_at(!in_compute, item);
                ++delivered;
              }
            },
            [](const Items&) { return std::size_t{1}; });
        ADD_FAILURE() << name << ": no exception";
      } catch (const std::runtime_error& error) {
        EXPECT_EQ(std::string(error.what()), "item 700") << name;
      }
      if (in_compute) {
        EXPECT_LE(delivered, failing) << name;
      } else {
        EXPECT_EQ(delivered, failing) << name;
      }
    }
}

}  // namespace
}  // namespace terra::batch
