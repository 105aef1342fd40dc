#pragma once

#include <cstdint>
#include <optional>
#include <span>

#include "machine/clock.h"
#include "machine/host_interfaces.h"

namespace fade {

// The longest a run computed ahead (its length, its outline) is followed before it counts as
// one that does not end: an hour of machine time.
inline constexpr std::uint64_t kLongestComputedRunCycles = 3'600 * kTimerClockHz;

// A computer with nothing to read and nowhere to write, for a run that is only computed.
class NoComputer final : public HostServices {
 public:
  TimeOfDay LocalTime() override { return {}; }
  void WriteStandardOutput(std::span<const std::uint8_t>) override {}
  std::optional<std::uint8_t> ReadStandardInput() override { return std::nullopt; }
};

}  // namespace fade
