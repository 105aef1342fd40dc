#pragma once

#include <array>
#include <cstddef>
#include <cstdint>

#include "machine/clock.h"

namespace fade {

// Kinds of work that take the machine's time.
enum class Work : std::uint8_t {
  kCountingStep,        // one step of a counting loop: add, store, compare
  kLocateCursor,        // argument checks and moving the hardware cursor
  kGraphicsCharacter,   // one character drawn through the display's character writer
  kTextCharacter,       // one character pair stored in the text buffer
  kClearScreenHighRes,  // blanking all of a 640 x 480 screen
  kClearScreenMode13,   // blanking all of the 320 x 200 screen
  kClearScreenText,     // blanking the 80 x 25 text buffer
  kModeSwitch,          // the display's own mode set, palette load included
  kPollKey,             // one look at the keyboard or at standard input
  kMusicCommand,        // reading one command of a music text and queueing what it plays
  kMusicPoll,           // one look at whether the queued music is nearly done
  kCount,
};

// The reference pace: what each kind of work costs on the machine the intro was timed on, in
// nanoseconds. These are the only timing numbers of the program; everything else counts.
inline constexpr std::array<std::uint64_t, static_cast<std::size_t>(Work::kCount)>
    kReferenceCostNs = {
        8'000,       // kCountingStep
        50'000,      // kLocateCursor
        50'000,      // kGraphicsCharacter
        5'000,       // kTextCharacter
        12'000'000,  // kClearScreenHighRes
        3'000'000,   // kClearScreenMode13
        500'000,     // kClearScreenText
        30'000'000,  // kModeSwitch
        20'000,      // kPollKey
        30'000,      // kMusicCommand
        20'000,      // kMusicPoll
};

// The reference costs scaled for a faster (speed > 1) or slower (speed < 1) processor.
class CostModel {
 public:
  explicit CostModel(double speed = 1.0);

  Duration Of(Work work) const { return costs_[static_cast<std::size_t>(work)]; }
  double speed() const { return speed_; }

 private:
  double speed_;
  std::array<Duration, static_cast<std::size_t>(Work::kCount)> costs_{};
};

}  // namespace fade
