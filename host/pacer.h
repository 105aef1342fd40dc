#pragma once

#include <chrono>
#include <cstdint>
#include <functional>

#include "host/front_end.h"
#include "host/real_time.h"
#include "machine/host_interfaces.h"
#include "machine/keyboard.h"

namespace fade {

// Machine time as real time since the start of the machine, rounded down.
std::chrono::nanoseconds MachineTimeToReal(std::uint64_t cycles);

// Ties the machine to this computer at every display refresh: shows the frame when it changed,
// handles the host's events, then waits until real time reaches the refresh's machine time.
// Deadlines are absolute (the first refresh's real time plus machine time), so a late wake-up
// is made up at the next refresh and nothing drifts over a run.
//
// A closed window or a termination signal ends the program from here: ProgramEnd is thrown
// once, and termination then runs without waiting.
class Pacer final : public FrameSink {
 public:
  // `real_time` null: unpaced, the machine runs as fast as it is computed.
  Pacer(
      FramePresenter& presenter, KeySource& keys, Keyboard& keyboard, RealTimeClock* real_time,
      std::function<bool()> end_requested = [] { return false; });

  void OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override;

  // Whether the host ended the program before it ended by itself.
  bool ended_by_host() const { return ended_by_host_; }
  std::uint64_t frames_presented() const { return frames_presented_; }

 private:
  bool NeedsPresent(const DisplayAdapter& display, bool blink_visible) const;

  FramePresenter& presenter_;
  KeySource& keys_;
  Keyboard& keyboard_;
  RealTimeClock* real_time_;
  std::function<bool()> end_requested_;
  bool started_ = false;
  std::chrono::nanoseconds origin_{};  // real time at machine time 0
  std::uint64_t shown_generation_ = 0;
  bool shown_blink_visible_ = true;
  std::uint64_t frames_presented_ = 0;
  bool ended_by_host_ = false;
};

}  // namespace fade
