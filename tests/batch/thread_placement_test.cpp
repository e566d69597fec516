#include "batch/compute/thread_placement.hpp"

#include <gtest/gtest.h>

namespace terra::batch {
namespace {

bool same(const Processors& a, const Processors& b) { return CPU_EQUAL(&a.set, &b.set); }

// The move off the parent's processor is only a start: the thread then may
// run wherever its parent may, or each thread of a pool would be kept off
// one processor for the whole run. Tried with all processors and with one,
// where nothing is moved.
TEST(ThreadPlacement, AThreadStartedElsewhereRunsItsBodyWhereverItsParentMayRun) {
  const Processors all = allowed_processors();
  Processors one;
  CPU_ZERO(&one.set);
  CPU_SET(sched_getcpu(), &one.set);
  for (const Processors& parents : {all, one}) {
    allow(parents);
    Processors seen{};
    bool ran = false;
    start_elsewhere([&] {
      seen = allowed_processors();
      ran = true;
    }).join();
    EXPECT_TRUE(ran);
    EXPECT_TRUE(same(seen, parents)) << CPU_COUNT(&seen.set) << " of " << CPU_COUNT(&parents.set) << " processors";
  }
  allow(all);
}

}  // namespace
}  // namespace terra::batch
