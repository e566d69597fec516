#pragma once

#include <chrono>
#include <cstddef>
#include <string>

namespace terra::batch {

// How long a run goes before its progress line first shows.
inline constexpr std::chrono::milliseconds default_progress_delay{1000};

// The progress line on standard error: cases done of total, rate and time
// left, rewritten in place, shown only on a terminal and only once a run has
// taken first_shown_after; erased when the run ends.
class Progress {
 public:
  Progress(std::size_t total, bool on_terminal, std::chrono::milliseconds first_shown_after = default_progress_delay);
  ~Progress();
  void update(std::size_t done);
  // Erases the line before other text goes to standard error.
  void clear();

 private:
  using Clock = std::chrono::steady_clock;
  std::size_t total_;
  bool on_terminal_;
  std::chrono::milliseconds first_shown_after_;
  Clock::time_point start_ = Clock::now();
  Clock::time_point last_shown_{};
  bool shown_ = false;
};

// The text of the line, as a pure function of the counts and times.
std::string progress_text(std::size_t done, std::size_t total, double elapsed_s);

}  // namespace terra::batch
