#pragma once

#include <array>
#include <cstdint>
#include <vector>

#include "sound/band_limited_step.h"
#include "sound/sample_clock.h"

namespace fade {

// Turns steps of the level at exact positions into samples. Each step adds its row of
// increments to a short difference buffer; a running sum of the buffer is the output. All in
// integers: a level that stays put is reproduced exactly, and the result never drifts.
class StepSynth {
 public:
  // Adds a step of `delta` at `at`. Steps come in time order, and the samples a step touches
  // (from kStepLeadSamples before its index) must not have been taken out yet.
  void AddStep(SamplePosition at, std::int32_t delta);

  // Appends the samples before `end_index` to `out`; no later step may reach them.
  void TakeSamples(std::uint64_t end_index, std::vector<std::int32_t>& out);

  // Samples taken out so far.
  std::uint64_t taken() const { return taken_; }
  // The first sample that a step at `at` touches.
  static std::uint64_t FirstTouched(SamplePosition at) {
    return at.index < kStepLeadSamples ? 0 : at.index - kStepLeadSamples;
  }

 private:
  // Holds the samples from taken_ on that steps have reached: a step at the last sample
  // taken + kStepLeadSamples + 1 reaches kStepTaps samples on from there.
  static constexpr std::size_t kRingSize = 64;
  static_assert(kRingSize >= kStepTaps + 1 && (kRingSize & (kRingSize - 1)) == 0);

  std::array<std::int64_t, kRingSize> differences_{};
  std::uint64_t taken_ = 0;
  std::int64_t level_ = 0;  // the running sum, in kStepUnit
};

}  // namespace fade
