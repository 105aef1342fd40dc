#pragma once

#include <cstdint>
#include <optional>

namespace fade {

// The latest moment of machine time a run's input may name: a day.
inline constexpr double kLatestMomentSeconds = 86'400.0;

// A moment of machine time in seconds as timer-clock cycles, to the nearest: the one
// conversion every input goes through. Nothing when it is not a number, infinite, negative or
// later than kLatestMomentSeconds.
std::optional<std::uint64_t> MomentCycles(double seconds);

// A moment of machine time in seconds, for messages and links.
double MomentSeconds(std::uint64_t cycles);

}  // namespace fade
