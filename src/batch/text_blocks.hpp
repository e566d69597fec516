#pragma once

#include <cstddef>
#include <memory>
#include <string>
#include <string_view>

namespace terra::batch {

// One worker's finished output text, gathered into large blocks that the
// thread writing the output frees a block at a time. A short case's text held
// in a string of its own and freed by the writing thread would cost a free
// per case that contends for the allocator's lock of the thread that made it.
//
// Texts are handed out in the order the worker computes them, and must be
// written and dropped in that order (a worker's cases are delivered in
// index order): a block is retired into the first text after it, so that
// it is freed once every text in it has been written.
class TextBlocks {
 public:
  struct Held {
    std::string_view text;                      // valid until the next Held from the same worker is dropped
    std::unique_ptr<const std::string> retired;  // a block whose texts all come before this one
  };

  Held hold(std::string&& text);

 private:
  std::unique_ptr<std::string> block_;
};

}  // namespace terra::batch
