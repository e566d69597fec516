#include "batch/job_pool.hpp"

#include <gtest/gtest.h>

#include <atomic>
#include <chrono>
#include <functional>
#include <stdexcept>
#include <string>
#include <thread>
#include <vector>

namespace terra::batch {
namespace {

// Items of uneven length (every seventh sleeps), so that they finish out of
// order on several threads.
void uneven_work(std::size_t item) {
  if (item % 7 == 3) std::this_thread::sleep_for(std::chrono::microseconds(200));
}

// A run of items through run_jobs, or through a pool of as many jobs that
// serves every run of a test (also those after a failed run).
void run_through(JobPool* pool, std::size_t count, std::size_t jobs, const ComputeItem& compute,
                 const std::function<void(std::size_t)>& deliver, const std::function<void(std::size_t)>& tick) {
  if (pool) pool->run(count, compute, deliver, tick);
  else run_jobs(count, jobs, compute, deliver, tick);
}

TEST(JobPool, DeliversEveryItemOnceInOrderAfterItsCompute) {
  for (const std::size_t jobs : {1u, 2u, 4u, 15u}) {
    JobPool kept(jobs);
    for (const std::size_t count : {0u, 1u, 2u, 5u, 3000u})
     for (JobPool* pool : {static_cast<JobPool*>(nullptr), &kept}) {
      const std::string name =
          std::to_string(count) + " items on " + std::to_string(jobs) + " jobs" + (pool ? ", pooled" : "");
      std::vector<std::atomic<int>> computed(count);
      std::vector<std::size_t> delivered;
      std::vector<std::size_t> ticks;
      std::atomic<bool> worker_in_range{true};
      run_through(
          pool, count, jobs,
          [&](std::size_t worker, std::size_t item) {
            if (worker >= jobs) worker_in_range = false;
            uneven_work(item);
            ++computed[item];
            // Some results large enough that the room ahead is bounded by count.
            return item % 5 == 0 ? std::size_t{20} << 20 : std::size_t{100};
          },
          [&](std::size_t item) {
            EXPECT_EQ(computed[item], 1) << name << ", item " << item;
            delivered.push_back(item);
          },
          [&](std::size_t done) { ticks.push_back(done); });
      EXPECT_TRUE(worker_in_range) << name;
      ASSERT_EQ(delivered.size(), count) << name;
      for (std::size_t i = 0; i < count; ++i) ASSERT_EQ(delivered[i], i) << name;
      for (std::size_t i = 1; i < ticks.size(); ++i) EXPECT_LE(ticks[i - 1], ticks[i]) << name;
      if (count > 0) {
        EXPECT_EQ(ticks.back(), count) << name;
      }
    }
  }
}

// An exception from either side stops the run and reaches the caller; no
// item after it is delivered.
TEST(JobPool, AnExceptionFromComputeOrDeliverIsThrownOn) {
  constexpr std::size_t count = 2000, failing = 700;
  for (const std::size_t jobs : {1u, 3u, 15u}) {
    JobPool kept(jobs);
    for (const bool in_compute : {true, false})
     for (JobPool* pool : {static_cast<JobPool*>(nullptr), &kept}) {
      const std::string name =
          std::string(in_compute ? "compute" : "deliver") + " on " + std::to_string(jobs) + (pool ? ", pooled" : "");
      std::size_t delivered = 0;
      const auto fail_at = [&](bool side, std::size_t item) {
        if (side && item == failing) throw std::runtime_error("item " + std::to_string(item));
      };
      try {
        run_through(
            pool, count, jobs,
            [&](std::size_t, std::size_t item) {
              uneven_work(item);
              fail_at(in_compute, item);
              return std::size_t{1};
            },
            [&](std::size_t item) {
              fail_at(!in_compute, item);
              ++delivered;
            },
            [](std::size_t) {});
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
}

}  // namespace
}  // namespace terra::batch
