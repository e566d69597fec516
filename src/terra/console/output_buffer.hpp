#pragma once

#include <cstddef>
#include <cstring>
#include <memory>
#include <string_view>

namespace terra::console {

// The console's pending output: a growable block of bytes that hands out
// room at its end to be written in place, so that a record built straight
// into it is neither copied nor filled first. data() and size() stay valid
// between calls, for the arithmetic-fault handler that writes them out.
class OutputBuffer {
 public:
  // Room for n more bytes at the end; what is written there is kept by
  // commit(n) (n no more than was asked for).
  char* room(std::size_t n) {
    if (capacity_ - size_ < n) grow(size_ + n);
    return data_ + size_;
  }
  void commit(std::size_t n) { size_ += n; }

  void append(std::string_view text) {
    if (text.empty()) return;  // no room asked: the block may not exist yet
    std::memcpy(room(text.size()), text.data(), text.size());
    commit(text.size());
  }

  void clear() { size_ = 0; }
  bool empty() const { return size_ == 0; }
  std::size_t size() const { return size_; }
  const char* data() const { return data_; }

  // Where the data pointer and the size are held, for a reader that must
  // not call in (the fault handler).
  const char* const* data_location() const { return &data_; }
  const std::size_t* size_location() const { return &size_; }

 private:
  void grow(std::size_t needed) {
    std::size_t capacity = capacity_ == 0 ? initial_capacity : capacity_;
    while (capacity < needed) capacity *= 2;
    auto bytes = std::make_unique_for_overwrite<char[]>(capacity);
    if (size_ != 0) std::memcpy(bytes.get(), data_, size_);
    bytes_ = std::move(bytes);
    data_ = bytes_.get();
    capacity_ = capacity;
  }

  // Enough for the console's blocks of output from the start.
  static constexpr std::size_t initial_capacity = 1 << 17;

  std::unique_ptr<char[]> bytes_;
  char* data_ = nullptr;
  std::size_t size_ = 0;
  std::size_t capacity_ = 0;
};

}  // namespace terra::console
