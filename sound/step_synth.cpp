#include "sound/step_synth.h"

#include <stdexcept>

namespace fade {

void StepSynth::AddStep(SamplePosition at, std::int32_t delta) {
  const std::uint64_t first = FirstTouched(at);
  if (first < taken_ || first + kStepTaps > taken_ + kRingSize) {
    throw std::logic_error("a step outside the samples still open");
  }
  const StepRow& row = BandLimitedStepTable()[at.phase];
  // A step near the start of time loses the taps before sample 0; they go to sample 0.
  const std::uint64_t lead = at.index - first;
  std::int64_t carried = 0;
  for (int k = 0; k < kStepTaps; ++k) {
    const std::int64_t increment = std::int64_t{delta} * row[k];
    if (static_cast<std::uint64_t>(k) < kStepLeadSamples - lead) {
      carried += increment;
      continue;
    }
    const std::uint64_t sample = at.index + k - kStepLeadSamples;
    differences_[sample % kRingSize] += increment + carried;
    carried = 0;
  }
}

void StepSynth::TakeSamples(std::uint64_t end_index, std::vector<std::int32_t>& out) {
  constexpr std::int64_t kHalf = kStepUnit / 2;
  for (; taken_ < end_index; ++taken_) {
    std::int64_t& difference = differences_[taken_ % kRingSize];
    level_ += difference;
    difference = 0;
    // Rounded to the nearest unit (the shift floors, also below zero).
    out.push_back(static_cast<std::int32_t>((level_ + kHalf) >> kStepUnitBits));
  }
}

}  // namespace fade
