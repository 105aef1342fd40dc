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

// Cycle p lies at sample p * 48,000 / 1,193,180: within its second the position is counted in
// phases, to the nearest (whole seconds hold whole samples).
constexpr SamplePosition SamplePositionAt(std::uint64_t cycles) {
  const std::uint64_t phases =
      CountAtRate(cycles % kTimerClockHz, kSampleRateHz * kStepPhases, Rounding::kNearest);
  return SamplePosition{cycles / kTimerClockHz * kSampleRateHz + phases / kStepPhases,
                        static_cast<std::uint32_t>(phases % kStepPhases)};
}

// The number of whole samples that lie before a moment: the length of sound up to it.
constexpr std::uint64_t SamplesBefore(std::uint64_t cycles) {
  return CountAtRate(cycles, kSampleRateHz);
}

}  // namespace fade
