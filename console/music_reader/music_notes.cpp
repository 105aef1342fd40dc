/*
 * Turns note parameters into queue quantities: a pitch from octave and semitone, the timer divisor
 * for that pitch, a duration in units from tempo, length and dots, and the split of those units
 * into a sounding part and a gap.
 */
#include "console/music_reader/music_notes.h"

namespace fade {

std::uint16_t NoteFrequency(int octave, int semitone) {
  const std::uint32_t top = kPitchTable[static_cast<std::size_t>(semitone)];
  const int shift = kHighestOctave - octave;
  if (shift == 0) return static_cast<std::uint16_t>(top);
  // The last bit shifted out decides the round-up: octave 4's C is 4186 >> 2 = 1046 with a 1
  // shifted out, so 1047 Hz.
  const std::uint32_t last_bit_out = (top >> (shift - 1)) & 1u;
  return static_cast<std::uint16_t>((top >> shift) + last_bit_out);
}

std::uint16_t ToneDivisor(std::uint16_t frequency_hz) {
  if (frequency_hz == 0) return kSilenceDivisor;
  return static_cast<std::uint16_t>(kToneClockHz / frequency_hz);
}

std::uint16_t NoteUnits(int tempo, int length, std::uint32_t dots) {
  // Tempo 120, length 4 gives 96000 / 480 = 200 units; one dot adds 100, a second 50.
  std::uint32_t units = kUnitsPerWholeAtTempoOne / static_cast<std::uint32_t>(tempo * length);
  // Past a dozen dots the half is 0 and nothing more is added.
  std::uint32_t step = units;
  for (std::uint32_t dot = 0; dot < dots && step != 0; ++dot) {
    step /= 2;
    units += step;
  }
  return static_cast<std::uint16_t>(units);
}

ToneParts SplitTone(std::uint16_t units, Articulation articulation) {
  switch (articulation) {
    case Articulation::kNormal:
      // For 100 units this gives 87 and 12, so the two parts can come to one unit less than the
      // whole.
      return {static_cast<std::uint16_t>(units * 7 / 8), static_cast<std::uint16_t>(units / 8)};
    case Articulation::kStaccato:
      return {static_cast<std::uint16_t>(units * 3 / 4), static_cast<std::uint16_t>(units / 4)};
    case Articulation::kLegato:
      break;
  }
  return {units, 0};
}

}  // namespace fade
