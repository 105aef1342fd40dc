/*
 * Stores timed entries in a 192-byte ring as five bytes each, written and read byte by byte with
 * wrap-around. QueueEntry converts units and frequency before Add stores the entry; Take removes
 * the oldest, and a count of waiting kNoteKind entries is kept beside the byte count.
 */
#include "console/music_reader/note_queue.h"

#include "console/music_reader/music_notes.h"

namespace fade {

bool NoteQueue::QueueEntry(std::uint8_t kind, std::uint16_t units, std::uint16_t frequency_hz) {
  return Add(NoteEntry{kind, UnitsToTicks(units), ToneDivisor(frequency_hz)});
}

bool NoteQueue::Add(const NoteEntry& entry) {
  // Checked before writing, so at most 190 bytes are ever in use and a write never reaches unread
  // bytes of the 192.
  if (bytes_in_use_ > kAcceptLimitBytes) return false;
  const std::array<std::uint8_t, kEntryBytes> bytes = {
      entry.kind,
      static_cast<std::uint8_t>(entry.ticks & 0xFF),
      static_cast<std::uint8_t>(entry.ticks >> 8),
      static_cast<std::uint8_t>(entry.divisor & 0xFF),
      static_cast<std::uint8_t>(entry.divisor >> 8),
  };
  for (const std::uint8_t byte : bytes) {
    ring_[write_position_] = byte;
    write_position_ = (write_position_ + 1) % kRingBytes;
  }
  bytes_in_use_ += kEntryBytes;
  // Adds the kind itself: 1 for a tone or rest, 0 for a gap.
  pending_notes_ = static_cast<std::uint8_t>(pending_notes_ + entry.kind);
  return true;
}

std::optional<NoteEntry> NoteQueue::Take() {
  // Bytes in use are always a multiple of five, so this means the ring is empty.
  if (bytes_in_use_ < kEntryBytes) return std::nullopt;
  NoteEntry entry{
      ByteAt(0),
      static_cast<std::uint16_t>(ByteAt(1) | ByteAt(2) << 8),
      static_cast<std::uint16_t>(ByteAt(3) | ByteAt(4) << 8),
  };
  read_position_ = (read_position_ + kEntryBytes) % kRingBytes;
  bytes_in_use_ -= kEntryBytes;
  if (entry.kind == kNoteKind) --pending_notes_;
  return entry;
}

// The ring's bytes are left as they are; only the positions and counts are reset.
void NoteQueue::Clear() {
  bytes_in_use_ = 0;
  read_position_ = 0;
  write_position_ = 0;
  pending_notes_ = 0;
}

std::vector<NoteEntry> NoteQueue::Waiting() const {
  // Draining a copy leaves this ring's positions and counts untouched.
  NoteQueue copy = *this;
  std::vector<NoteEntry> entries;
  while (const auto entry = copy.Take()) entries.push_back(*entry);
  return entries;
}

std::uint8_t NoteQueue::ByteAt(std::size_t offset) const {
  return ring_[(read_position_ + offset) % kRingBytes];
}

}  // namespace fade
