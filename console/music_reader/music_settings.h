#pragma once

#include <cstdint>

namespace fade {

enum class Articulation : std::uint8_t { kNormal, kLegato, kStaccato };
enum class MusicMode : std::uint8_t { kForeground, kBackground };

// The player's settings: one set for the whole program, changed only by commands in the texts
// and given back their defaults by the reset.
struct MusicSettings {
  std::uint8_t tempo = 120;  // quarter notes per minute
  std::uint8_t octave = 4;
  std::uint8_t length = 4;  // the default length: 1 is a whole note, 4 a quarter
  Articulation articulation = Articulation::kNormal;
  MusicMode mode = MusicMode::kForeground;
  friend constexpr bool operator==(const MusicSettings&, const MusicSettings&) = default;
};

// The ranges the commands accept.
inline constexpr int kLowestTempo = 32;
inline constexpr int kHighestTempo = 255;
inline constexpr int kHighestOctave = 6;
inline constexpr int kHighestLength = 64;
inline constexpr int kHighestNoteNumber = 84;

}  // namespace fade
