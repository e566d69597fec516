#pragma once

#include <cstddef>
#include <memory>
#include <utility>

namespace terra::batch {

// One result per item, each put by the thread that finishes the item and
// taken once by the thread that delivers it. The room is allocated, not
// initialised: its fresh pages are first touched where the results are
// made, by the workers side by side, not all by one thread before any item
// starts (a file of ten thousand cases holds some hundred pages of them).
// Only the marks of which slots are filled are cleared at the start. Put
// and take of one slot must be ordered by the caller (put, then take).
template <class Result>
class ResultSlots {
 public:
  explicit ResultSlots(std::size_t count)
      : slots_(std::allocator<Result>().allocate(count)), filled_(new bool[count]()), count_(count) {}
  ResultSlots(const ResultSlots&) = delete;
  ResultSlots& operator=(const ResultSlots&) = delete;
  ~ResultSlots() {
    // Results never taken: those left when a failure stopped the items.
    for (std::size_t i = 0; i < count_; ++i)
      if (filled_[i]) std::destroy_at(slots_ + i);
    std::allocator<Result>().deallocate(slots_, count_);
  }

  void put(std::size_t i, Result&& result) {
    std::construct_at(slots_ + i, std::move(result));
    filled_[i] = true;
  }
  Result take(std::size_t i) {
    Result result = std::move(slots_[i]);
    std::destroy_at(slots_ + i);
    filled_[i] = false;
    return result;
  }

 private:
  Result* slots_;
  std::unique_ptr<bool[]> filled_;
  std::size_t count_;
};

}  // namespace terra::batch
