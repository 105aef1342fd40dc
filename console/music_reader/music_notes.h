#pragma once

#include <array>
#include <cstdint>

#include "console/music_reader/music_settings.h"
#include "machine/clock.h"

namespace fade {

// Octave 6 in Hz, C to B: the equal-tempered scale rounded to whole hertz. Lower octaves are
// derived from it by halving.
inline constexpr std::array<std::uint16_t, 12> kPitchTable = {4186, 4435, 4699, 4978, 5274, 5588,
                                                              5920, 6272, 6645, 7040, 7459, 7902};

// The tone clock that the tone generator divides: the timer's input clock.
inline constexpr auto kToneClockHz = static_cast<std::uint32_t>(kTimerClockHz);
// What silence is queued as: the divisor of the highest frequency, far above hearing.
inline constexpr std::uint16_t kSilenceDivisor = kToneClockHz / 65'535;

// Units per minute at tempo 1 and length 1; a unit is 1.5 ticks.
inline constexpr std::uint32_t kUnitsPerWholeAtTempoOne = 96'000;

// The frequency of a semitone (0 = C) in an octave (0 to 6): octave 6's pitch divided by
// 2 to the power 6 - octave, halves rounded up.
std::uint16_t NoteFrequency(int octave, int semitone);

// The tone generator's divisor for a frequency; silence for 0.
std::uint16_t ToneDivisor(std::uint16_t frequency_hz);

// The units a note of length n lasts at a tempo, with its dots: each dot adds half of what the
// previous one added, halves taken down.
std::uint16_t NoteUnits(int tempo, int length, std::uint32_t dots);

// A tone's sounding part and the gap after it.
struct ToneParts {
  std::uint16_t sounding_units = 0;
  std::uint16_t gap_units = 0;
  friend constexpr bool operator==(const ToneParts&, const ToneParts&) = default;
};
ToneParts SplitTone(std::uint16_t units, Articulation articulation);

// Ticks for a number of units: a unit is one and a half ticks, the half taken down.
constexpr std::uint16_t UnitsToTicks(std::uint16_t units) {
  return static_cast<std::uint16_t>(units + units / 2);
}

}  // namespace fade
