#pragma once

#include <array>
#include <cstdint>

#include "sound/sample_clock.h"

namespace fade {

// A step of the speaker's level, smoothed to the sound's band: a windowed sinc impulse per
// fractional position, added to a difference buffer and summed up. 32 samples wide.
inline constexpr int kStepTaps = 32;
// The step touches the 15 samples before the one it falls in, that one, and 16 after.
inline constexpr int kStepLeadSamples = 15;
inline constexpr int kStepTailSamples = kStepTaps - kStepLeadSamples - 1;
// Every row sums to exactly this, so a step of n settles at exactly n with no drift.
inline constexpr int kStepUnitBits = 20;
inline constexpr std::int64_t kStepUnit = std::int64_t{1} << kStepUnitBits;

using StepRow = std::array<std::int32_t, kStepTaps>;
using StepTable = std::array<StepRow, kStepPhases>;

// The impulses, one row per phase: row p holds the step's increments for the samples
// index - 15 ... index + 16 of an edge at index + p / kStepPhases. Computed once.
const StepTable& BandLimitedStepTable();

// The largest increment any row makes from one sample to the next, in kStepUnit: how steep
// a band-limited step can be.
std::int32_t SteepestStepIncrement();

}  // namespace fade
