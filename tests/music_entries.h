#pragma once

#include <cstdint>
#include <ostream>

#include "console/music_reader/music_notes.h"
#include "console/music_reader/note_queue.h"

namespace fade {

// Lets a failing comparison of queue entries say what they were.
inline void PrintTo(const NoteEntry& e, std::ostream* os) {
  *os << (e.kind == kNoteKind ? "note" : "gap") << "(" << e.ticks << " ticks, divisor " << e.divisor
      << ")";
}

namespace testing {

inline NoteEntry Tone(std::uint16_t ticks, std::uint16_t divisor) {
  return NoteEntry{kNoteKind, ticks, divisor};
}
inline NoteEntry Rest(std::uint16_t ticks) {
  return NoteEntry{kNoteKind, ticks, kSilenceDivisor};
}
inline NoteEntry Gap(std::uint16_t ticks) {
  return NoteEntry{kGapKind, ticks, kSilenceDivisor};
}

}  // namespace testing
}  // namespace fade
