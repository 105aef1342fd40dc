/*
 * Paces the machine at each display refresh. A frame is presented only when its picture or its
 * visible blink changed, and host keys are pumped into the machine's keyboard. A host end request
 * throws ProgramEnd once. Given a real-time clock, each refresh then sleeps until an absolute
 * deadline anchored at the first paced refresh.
 */
#include "host/pacer.h"

#include "console/run_time_error.h"
#include "machine/blink.h"
#include "machine/clock.h"
#include "machine/display_modes.h"

namespace fade {

std::chrono::nanoseconds MachineTimeToReal(std::uint64_t cycles) {
  constexpr std::uint64_t kNsPerSecond = 1'000'000'000;
  // Split so that no product overflows, however long the run.
  const std::uint64_t ns =
      cycles / kTimerClockHz * kNsPerSecond + cycles % kTimerClockHz * kNsPerSecond / kTimerClockHz;
  return std::chrono::nanoseconds(static_cast<std::int64_t>(ns));
}

Pacer::Pacer(FramePresenter& presenter, KeySource& keys, Keyboard& keyboard,
             RealTimeClock* real_time, std::function<bool()> end_requested)
    : presenter_(presenter),
      keys_(keys),
      keyboard_(keyboard),
      real_time_(real_time),
      end_requested_(std::move(end_requested)) {}

bool Pacer::NeedsPresent(const DisplayAdapter& display, bool blink_visible) const {
  // The first refresh is always shown; after that, a new display generation means the picture
  // itself changed.
  if (frames_presented_ == 0 || display.generation() != shown_generation_) return true;
  return blink_visible != shown_blink_visible_ && HasBlinkingCells(display);
}

void Pacer::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  const bool blink_visible = BlinkVisible(now_cycles, RefreshHz(display.mode().number));
  if (NeedsPresent(display, blink_visible)) {
    presenter_.Present(display, blink_visible);
    shown_generation_ = display.generation();
    shown_blink_visible_ = blink_visible;
    ++frames_presented_;
  }
  keys_.Pump(keyboard_);
  if (ended_by_host_) return;  // termination is under way: let it finish at once
  if (keys_.close_requested() || end_requested_()) {
    ended_by_host_ = true;
    throw ProgramEnd{};
  }
  if (real_time_ == nullptr) return;
  const std::chrono::nanoseconds machine_time = MachineTimeToReal(now_cycles);
  if (!started_) {
    started_ = true;
    // Anchors the origin so that the first paced refresh's deadline is now, so it does not sleep;
    // every later deadline is origin plus machine time.
    origin_ = real_time_->Now() - machine_time;
  }
  real_time_->SleepUntil(origin_ + machine_time);
}

}  // namespace fade
