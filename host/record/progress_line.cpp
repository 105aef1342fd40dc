#include "host/record/progress_line.h"

#include <algorithm>

#include "machine/clock.h"

namespace fade {
namespace {

constexpr int kBarWidth = 24;
constexpr std::chrono::milliseconds kRedrawEvery{100};
// Back to the line's start, and clear to its end: the only control bytes written.
constexpr const char* kLineStart = "\r";
constexpr const char* kClearToEnd = "\x1b[K";

double Seconds(std::uint64_t cycles) {
  return static_cast<double>(cycles) / static_cast<double>(kTimerClockHz);
}

}  // namespace

std::string ProgressText(std::uint64_t done_cycles, std::optional<std::uint64_t> total_cycles,
                         std::chrono::nanoseconds real_elapsed) {
  std::string text;
  char part[96];
  if (total_cycles && *total_cycles > 0) {
    const std::uint64_t done = std::min(done_cycles, *total_cycles);
    const auto filled = static_cast<int>(done * kBarWidth / *total_cycles);
    text.append("[")
        .append(static_cast<std::size_t>(filled), '#')
        .append(static_cast<std::size_t>(kBarWidth - filled), '.')
        .append("] ");
    std::snprintf(part, sizeof part, "%.1f s of %.1f s", Seconds(done), Seconds(*total_cycles));
  } else {
    std::snprintf(part, sizeof part, "%.1f s", Seconds(done_cycles));
  }
  text += part;
  const double real_seconds = std::chrono::duration<double>(real_elapsed).count();
  if (real_seconds > 0) {
    std::snprintf(part, sizeof part, ", %.1fx real time", Seconds(done_cycles) / real_seconds);
    text += part;
  }
  return text;
}

ProgressLine::ProgressLine(std::FILE* terminal, std::optional<std::uint64_t> total_cycles,
                           Clock clock, FrameSink& next)
    : terminal_(terminal),
      total_cycles_(total_cycles),
      clock_(std::move(clock)),
      next_(next),
      start_(clock_()),
      last_drawn_(start_) {}

HostAnswer ProgressLine::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const std::chrono::nanoseconds now = clock_();
  if (now - last_drawn_ >= kRedrawEvery) {
    last_drawn_ = now;
    drawn_ = true;
    std::fprintf(terminal_, "%s%s%s", kLineStart,
                 ProgressText(now_cycles, total_cycles_, now - start_).c_str(), kClearToEnd);
    std::fflush(terminal_);
  }
  return next_.OnRefresh(display, now_cycles);
}

void ProgressLine::Finish() {
  if (!drawn_) return;
  std::fprintf(terminal_, "%s%s", kLineStart, kClearToEnd);
  std::fflush(terminal_);
  drawn_ = false;
}

}  // namespace fade
