#include "batch/text_blocks.hpp"

#include <utility>

namespace terra::batch {
namespace {

// Room for hundreds of one-row cases; a longer text keeps its own string.
constexpr std::size_t block_size = std::size_t{1} << 16;

}  // namespace

TextBlocks::Held TextBlocks::hold(std::string&& text) {
  Held held;
  if (text.size() >= block_size / 4) {
    // A long text becomes a block of its own, without a copy.
    held.retired = std::move(block_);
    block_ = std::make_unique<std::string>(std::move(text));
    held.text = *block_;
    return held;
  }
  const bool fits = block_ && block_->size() + text.size() <= block_->capacity();
  if (!fits) {
    held.retired = std::move(block_);
    block_ = std::make_unique<std::string>();
    block_->reserve(block_size);
  }
  // Within the capacity the block never moves: the views of earlier texts
  // stay valid while the writing thread reads them.
  const std::size_t start = block_->size();
  block_->append(text);
  held.text = std::string_view(*block_).substr(start, text.size());
  return held;
}

}  // namespace terra::batch
