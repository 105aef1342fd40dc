#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/host_interfaces.h"

namespace fade {

// What makes one run differ from another, written as text: the command line's options and the
// web page's link parameters take them alike.

// The longest moment of machine time an option may name: a day.
inline constexpr double kLatestMomentSeconds = 86'400.0;

// A moment of machine time in seconds as timer-clock cycles, to the nearest: the one
// conversion every moment goes through. Nothing when it is not a number, infinite, negative or
// later than kLatestMomentSeconds.
std::optional<std::uint64_t> MomentCycles(double seconds);
// A moment of machine time in seconds, for messages and links.
double MomentSeconds(std::uint64_t cycles);

// A moment of machine time in seconds ("5", "12.25", "1e-6"), as timer-clock cycles to the
// nearest; nothing when it is negative, not a decimal number or later than
// kLatestMomentSeconds.
std::optional<std::uint64_t> ParseMoment(std::string_view text);

// A time of day written HH:MM:SS or HH:MM:SS.cc (hundredths; one digit counts tenths).
std::optional<TimeOfDay> ParseTimeOfDay(std::string_view text);

// A moment as a link gives one in the style of media fragments: seconds ("83", "83.5"), or
// minutes and seconds ("1:23", "1:23.5"), or hours too ("0:01:23"), with an optional "npt:"
// before it. Nothing when it is none of those or later than kLatestMomentSeconds.
std::optional<std::uint64_t> ParseLinkMoment(std::string_view text);

// The texts ParseMoment and ParseTimeOfDay read back to the same values: a moment with enough
// digits that its cycle comes back exactly, and a time of day as HH:MM:SS.cc.
std::string MomentText(std::uint64_t cycles);
std::string TimeOfDayText(const TimeOfDay& time);

}  // namespace fade
