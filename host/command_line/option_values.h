#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "host/run/moment.h"
#include "machine/host_interfaces.h"

namespace fade {

// A moment of machine time in seconds ("5", "12.25"), as timer-clock cycles to the nearest;
// nothing when it is negative, not a number or later than kLatestMomentSeconds.
std::optional<std::uint64_t> ParseMoment(std::string_view text);

// A recording size written WxH: 4:3, even, from 64x48 up to the largest recording.
struct FrameSize {
  int width = 0;
  int height = 0;
};
std::optional<FrameSize> ParseFrameSize(std::string_view text);
inline constexpr int kSmallestRecordWidth = 64;

// A time of day written HH:MM:SS or HH:MM:SS.cc (hundredths; one digit counts tenths).
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

}  // namespace fade
