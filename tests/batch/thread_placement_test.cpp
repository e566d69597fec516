#include "batch/thread_placement.hpp"

#include <gtest/gtest.h>
#include <sched.h>

namespace terra::batch {
namespace {

cpu_set_t allowed_processors() {
  cpu_set_t allowed;
  EXPECT_EQ(sched_getaffinity(0, sizeof allowed, &allowed), 0);
  return allowed;
}

// The move off the parent's processor is only a start: the thread is then
// free to run wherever it was allowed to, or each thread of a pool would be
// kept off one processor for the whole run. Tried on all processors and on
// one, where nothing is moved.
TEST(ThreadPlacement, AMovedThreadMayRunWhereverItMayBefore) {
  const cpu_set_t all = allowed_processors();
  cpu_set_t one;
  CPU_ZERO(&one);
  CPU_SET(this_processor(), &one);
  for (const cpu_set_t& before : {all, one}) {
    ASSERT_EQ(sched_setaffinity(0, sizeof before, &before), 0);
    move_off_processor(this_processor());
    const cpu_set_t after = allowed_processors();
    EXPECT_TRUE(CPU_EQUAL(&after, &before)) << CPU_COUNT(&after) << " of " << CPU_COUNT(&before) << " processors";
  }
  ASSERT_EQ(sched_setaffinity(0, sizeof all, &all), 0);
}

TEST(ThreadPlacement, AThreadStartedElsewhereRunsItsBody) {
  bool ran = false;
  start_elsewhere([&] { ran = true; }).join();
  EXPECT_TRUE(ran);
}

}  // namespace
}  // namespace terra::batch
