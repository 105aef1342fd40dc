/*
 * Follows the speaker's square wave: changes start or stop a tone, and each edge flips the half
 * and books the next edge from the current divisor.
 */
#include "sound/speaker_wave.h"

namespace fade {

void SpeakerWave::Apply(const SpeakerChange& change) {
  if (!change.sounding || !IsAudibleDivisor(change.divisor)) {
    sounding_ = false;
    return;
  }
  divisor_ = change.divisor;
  // A tone already sounding keeps the edge it booked; the new divisor only sets the half-periods
  // after that edge.
  if (sounding_) return;
  sounding_ = true;
  high_ = true;
  next_edge_cycles_ = change.at_cycles + HalfPeriod();
}

void SpeakerWave::TakeEdge() {
  high_ = !high_;
  next_edge_cycles_ += HalfPeriod();
}

std::uint32_t SpeakerWave::HalfPeriod() const {
  // An odd divisor gives the high half the extra cycle: divisor 5 makes a high half of 3 cycles
  // and a low half of 2.
  return high_ ? (divisor_ + 1) / 2 : divisor_ / 2;
}

}  // namespace fade
