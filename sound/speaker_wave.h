#pragma once

#include <cstdint>
#include <optional>

#include "machine/programmable_timer.h"

namespace fade {

// The highest tone the speaker renders. Channel 2 can run far above it (divisor 18 is about
// 66 kHz, the player's "silence"); such a tone moves the cone too fast to be heard and sits at
// its mean level.
inline constexpr std::uint64_t kHighestAudibleHz = 20'000;

constexpr bool IsAudibleDivisor(std::uint32_t divisor) {
  return divisor != 0 && kTimerClockHz <= std::uint64_t{divisor} * kHighestAudibleHz;
}

// The speaker's level over time, from the changes of channel 2 and the speaker enable:
// +1 and -1 for the two halves of an audible square wave, 0 at rest.
//
// - A tone starts at the moment it is set, in its high half. Channel 2 in square-wave mode
//   holds the high half one cycle longer than the low half when the divisor is odd.
// - Silence starts at the moment it is set: the speaker switched off, the channel just
//   programmed and holding still, or a tone above the audible band.
// - A new count while a tone sounds takes effect at the wave's next edge, as on the PC's
//   channel: the half-period in progress ends first, so a reload of the same count changes
//   nothing and a change of pitch joins without a cut-short half-wave.
class SpeakerWave {
 public:
  void Apply(const SpeakerChange& change);

  // When the wave next changes its level by itself, while a tone sounds.
  std::optional<std::uint64_t> next_edge_cycles() const {
    return sounding_ ? std::optional<std::uint64_t>(next_edge_cycles_) : std::nullopt;
  }
  // Passes the next edge.
  void TakeEdge();

  int level() const { return sounding_ ? (high_ ? 1 : -1) : 0; }

 private:
  std::uint32_t HalfPeriod() const;

  bool sounding_ = false;
  bool high_ = false;
  std::uint32_t divisor_ = 0;  // the count that sets the half-periods from the next edge on
  std::uint64_t next_edge_cycles_ = 0;
};

}  // namespace fade
