#pragma once

#include <cstdint>

#include "machine/clock.h"

namespace fade {

// The sound the host plays and records: 48,000 samples a second, mono.
inline constexpr std::uint64_t kSampleRateHz = 48'000;

// Fractions of a sample an edge can be placed at; the step table has one row per phase. Fine
// enough that the rounding of an edge's time (at most 1/8192 of a sample) adds no audible
// error even to the highest tones.
inline constexpr std::uint32_t kStepPhases = 4096;

// Where a moment of machine time falls among the samples: sample `index` plus `phase` /
// kStepPhases of a sample, to the nearest phase.
struct SamplePosition {
  std::uint64_t index = 0;
  std::uint32_t phase = 0;
  friend constexpr bool operator==(SamplePosition, SamplePosition) = default;
};

// Exact integer arithmetic on the two clocks: cycle p lies at sample p * 48,000 / 1,193,180.
// Split by whole seconds so that no product overflows however long the run.
constexpr SamplePosition SamplePositionAt(std::uint64_t cycles) {
  const std::uint64_t seconds = cycles / kTimerClockHz;
  const std::uint64_t scaled = cycles % kTimerClockHz * kSampleRateHz;
  std::uint64_t index = seconds * kSampleRateHz + scaled / kTimerClockHz;
  const std::uint64_t remainder = scaled % kTimerClockHz;
  std::uint64_t phase = (remainder * kStepPhases + kTimerClockHz / 2) / kTimerClockHz;
  if (phase == kStepPhases) {
    ++index;
    phase = 0;
  }
  return SamplePosition{index, static_cast<std::uint32_t>(phase)};
}

// The number of whole samples that lie before a moment: the length of sound up to it.
constexpr std::uint64_t SamplesBefore(std::uint64_t cycles) {
  return cycles / kTimerClockHz * kSampleRateHz +
         cycles % kTimerClockHz * kSampleRateHz / kTimerClockHz;
}

}  // namespace fade
