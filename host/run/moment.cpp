/*
 * Converts moments of machine time between seconds and timer-clock cycles, both ways.
 */
#include "host/run/moment.h"

#include <cmath>

#include "machine/clock.h"

namespace fade {

std::optional<std::uint64_t> MomentCycles(double seconds) {
  if (!std::isfinite(seconds) || seconds < 0 || seconds > kLatestMomentSeconds) {
    return std::nullopt;
  }
  // Rounds to the nearest cycle, halves away from zero, once the checks have bounded seconds
  // between zero and a day.
  return static_cast<std::uint64_t>(std::llround(seconds * static_cast<double>(kTimerClockHz)));
}

double MomentSeconds(std::uint64_t cycles) {
  return static_cast<double>(cycles) / static_cast<double>(kTimerClockHz);
}

}  // namespace fade
