/*
 * Holds back a run's refreshes and samples until its start moment, passing later ones to the next
 * sink.
 */
#include "host/run/start_gate.h"

#include <algorithm>

namespace fade {

HostAnswer StartGate::OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) {
  if (now_cycles >= start_at_cycles_ && next_) return next_->OnRefresh(display, now_cycles);
  return end_requested_() ? HostAnswer::kEndProgram : HostAnswer::kGoOn;
}

void SoundFrom::OnSamples(std::span<const std::int16_t> samples) {
  // With 1000 left to skip and 600 given, all 600 are dropped and 400 remain to skip.
  const std::size_t skipped =
      static_cast<std::size_t>(std::min<std::uint64_t>(to_skip_, samples.size()));
  to_skip_ -= skipped;
  if (skipped < samples.size()) next_.OnSamples(samples.subspan(skipped));
}

}  // namespace fade
