// Feeds arbitrary music texts to the reader and its queue. Input layout: two length bytes,
// then the bytes of two string variables (at 0x0201 and 0x0202, so texts can nest them and
// themselves), then the text that is played. When the queue is full, one entry is taken off,
// as a tick would.

#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "console/music_reader/error_numbers.h"
#include "console/music_reader/music_notes.h"
#include "console/music_reader/music_reader.h"

namespace {

using fade::MusicSettings;

// Far more than any input of the run's size needs; reaching it means the reader is stuck.
constexpr int kMostReads = 2'000'000;

void Check(bool condition) {
  if (!condition) std::abort();
}

bool SettingsInRange(const MusicSettings& s) {
  return s.tempo >= fade::kLowestTempo && s.octave <= fade::kHighestOctave && s.length >= 1 &&
         s.length <= fade::kHighestLength;
}

fade::MusicVariables Variables(std::string a, std::string b) {
  fade::MusicVariables variables;
  variables.Set(0x0100, std::int16_t{3});
  variables.Set(0x0101, std::int16_t{-32768});
  variables.Set(0x0102, 2.5f);
  variables.Set(0x0103, 1e9);
  variables.Set(0x0200, std::string("C"));
  variables.Set(0x0201, std::move(a));
  variables.Set(0x0202, std::move(b));
  return variables;
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
  if (size < 2) return 0;
  std::size_t rest = size - 2;
  const std::size_t a_size = data[0] < rest ? data[0] : rest;
  rest -= a_size;
  const std::size_t b_size = data[1] < rest ? data[1] : rest;
  const auto* bytes = reinterpret_cast<const char*>(data + 2);
  const fade::MusicVariables variables =
      Variables(std::string(bytes, a_size), std::string(bytes + a_size, b_size));
  // The played text is read straight from the input buffer, so a read past it is caught.
  const std::string_view text(bytes + a_size + b_size, size - 2 - a_size - b_size);

  fade::NoteQueue queue;
  MusicSettings settings;
  fade::MusicReader reader(text, variables);
  for (int reads = 0;; ++reads) {
    Check(reads < kMostReads);
    const fade::ReadResult read = reader.ReadCommand(settings, queue);
    Check(SettingsInRange(settings));
    Check(queue.bytes_in_use() % fade::NoteQueue::kEntryBytes == 0);
    Check(queue.bytes_in_use() <= fade::NoteQueue::kAcceptLimitBytes + 3);
    std::size_t notes = 0;
    for (const fade::NoteEntry& entry : queue.Waiting()) {
      Check(entry.kind == fade::kNoteKind || entry.kind == fade::kGapKind);
      Check(entry.ticks != 0);
      // Silence, or a pitch from C of octave 0 to B of octave 6.
      Check(entry.divisor == fade::kSilenceDivisor ||
            (entry.kind == fade::kNoteKind && entry.divisor >= 150 && entry.divisor <= 18356));
      notes += entry.kind;
    }
    Check(notes == queue.pending_notes());
    switch (read.outcome) {
      case fade::ReadOutcome::kCarriedOut:
        break;
      case fade::ReadOutcome::kWithdrawn:
        Check(queue.bytes_in_use() > fade::NoteQueue::kAcceptLimitBytes);
        queue.Take();
        break;
      case fade::ReadOutcome::kExhausted:
        return 0;
      case fade::ReadOutcome::kFailed:
        Check(read.error == fade::kIllegalFunctionCall || read.error == fade::kOverflow ||
              read.error == fade::kOutOfMemory || read.error == fade::kTypeMismatch);
        return 0;
    }
  }
}
