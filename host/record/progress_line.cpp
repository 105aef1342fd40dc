/*
 * Formats and draws a one-line progress display. ProgressText builds the text from machine cycles
 * and real time. ProgressLine sits in a chain of frame sinks: it redraws the line in place by
 * returning to its start and clearing the rest, at most once per 100 ms of its supplied clock.
 * Every refresh is handed on to the next sink. Finish clears the line only if it was ever drawn.
 */
#include "host/record/progress_line.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <algorithm>

#include "machine/clock.h"

namespace fade {
namespace {

constexpr std::size_t kBarWidth = 24;
// Below this a bar says too little to be worth its room.
constexpr std::size_t kNarrowestBar = 5;
constexpr std::size_t kUsualColumns = 80;
constexpr std::chrono::milliseconds kRedrawEvery{100};
// Back to the line's start, and clear to its end: the only control bytes written.
constexpr const char* kLineStart = "\r";
constexpr const char* kClearToEnd = "\x1b[K";

double Seconds(std::uint64_t cycles) {
  return static_cast<double>(cycles) / static_cast<double>(kTimerClockHz);
}

}  // namespace

std::string ProgressText(std::uint64_t done_cycles, std::optional<std::uint64_t> total_cycles,
                         std::chrono::nanoseconds real_elapsed, std::size_t columns) {
  char part[96];
  std::string text;
  // The done time is clamped to the total, so the bar's filled part never exceeds its width, while
  // the speed uses the unclamped count.
  const std::uint64_t done = total_cycles ? std::min(done_cycles, *total_cycles) : done_cycles;
  if (total_cycles && *total_cycles > 0) {
    std::snprintf(part, sizeof part, "%.1f s of %.1f s", Seconds(done), Seconds(*total_cycles));
  } else {
    std::snprintf(part, sizeof part, "%.1f s", Seconds(done_cycles));
  }
  text = part;
  const double real_seconds = std::chrono::duration<double>(real_elapsed).count();
  if (real_seconds > 0) {
    std::snprintf(part, sizeof part, ", %.1fx real time", Seconds(done_cycles) / real_seconds);
    text += part;
  }
  // The room the line may take: one column less than the terminal's.
  const std::size_t room = columns > 1 ? columns - 1 : 0;
  // The bar needs "[", "] " and at least five cells. Example: with room 79 and text of 70
  // characters, the bar has 79 - 70 - 3 = 6 cells.
  if (total_cycles && *total_cycles > 0 && text.size() + 3 + kNarrowestBar <= room) {
    const std::size_t width = std::min(kBarWidth, room - text.size() - 3);
    // Example: half the total done in a 24-cell bar fills 12 cells.
    const auto filled = static_cast<std::size_t>(done * width / *total_cycles);
    text = "[" + std::string(filled, '#') + std::string(width - filled, '.') + "] " + text;
  }
  // A text too long is cut at its end, so the speed goes first.
  if (text.size() > room) text.resize(room);
  return text;
}

namespace {

// The width of the terminal the line is drawn on.
std::size_t TerminalColumns(std::FILE* terminal) {
  winsize size{};
  // The query fails when the stream is not a terminal, and then 80 columns are assumed.
  if (::ioctl(::fileno(terminal), TIOCGWINSZ, &size) == 0 && size.ws_col > 0) return size.ws_col;
  return kUsualColumns;
}

}  // namespace

ProgressLine::ProgressLine(std::FILE* terminal, std::optional<std::uint64_t> total_cycles,
                           Clock clock, FrameSink& next, Columns columns)
    : terminal_(terminal),
      total_cycles_(total_cycles),
      clock_(std::move(clock)),
      next_(next),
      columns_(columns ? std::move(columns) : [terminal] { return TerminalColumns(terminal); }),
      start_(clock_()),
      last_drawn_(start_) {}

HostAnswer ProgressLine::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const std::chrono::nanoseconds now = clock_();
  if (now - last_drawn_ >= kRedrawEvery) {
    last_drawn_ = now;
    drawn_ = true;
    std::fprintf(terminal_, "%s%s%s", kLineStart,
                 ProgressText(now_cycles, total_cycles_, now - start_, columns_()).c_str(),
                 kClearToEnd);
    std::fflush(terminal_);
  }
  // The refresh is passed on whether or not the line was redrawn.
  return next_.OnRefresh(display, now_cycles);
}

void ProgressLine::Finish() {
  if (!drawn_) return;
  std::fprintf(terminal_, "%s%s", kLineStart, kClearToEnd);
  std::fflush(terminal_);
  drawn_ = false;
}

}  // namespace fade
