#include "batch/run/progress.hpp"

#include <unistd.h>

#include <cstdio>

namespace terra::batch {
namespace {

constexpr auto shown_every = std::chrono::milliseconds(200);

void write_error(const std::string& text) {
  // Progress is a courtesy: a failed write to the terminal changes nothing.
  [[maybe_unused]] const ssize_t ignored = write(STDERR_FILENO, text.data(), text.size());
}

}  // namespace

std::string progress_text(std::size_t done, std::size_t total, double elapsed_s) {
  const double rate = elapsed_s > 0 ? static_cast<double>(done) / elapsed_s : 0;
  char text[128];
  if (done == 0 || rate <= 0) {
    std::snprintf(text, sizeof text, "%zu of %zu cases", done, total);
  } else {
    const double left_s = static_cast<double>(total - done) / rate;
    std::snprintf(text, sizeof text, "%zu of %zu cases, %.1f cases/s, %.0f s left", done, total, rate, left_s);
  }
  return text;
}

Progress::Progress(std::size_t total, bool on_terminal, std::chrono::milliseconds first_shown_after)
    : total_(total), on_terminal_(on_terminal), first_shown_after_(first_shown_after) {}

Progress::~Progress() { clear(); }

void Progress::update(std::size_t done) {
  if (!on_terminal_) return;
  const auto now = Clock::now();
  if (now - start_ < first_shown_after_ || now - last_shown_ < shown_every) return;
  last_shown_ = now;
  shown_ = true;
  const double elapsed_s = std::chrono::duration<double>(now - start_).count();
  // Carriage return, the text, then erase to the end of the line.
  std::string line = "\r";
  line += progress_text(done, total_, elapsed_s);
  line += "\x1b[K";
  write_error(line);
}

void Progress::clear() {
  if (!shown_) return;
  shown_ = false;
  write_error("\r\x1b[K");
}

}  // namespace terra::batch
