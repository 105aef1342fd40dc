#pragma once

#include <array>
#include <cstddef>
#include <cstdint>
#include <optional>
#include <vector>

namespace fade {

// One timed entry of the queue, stored as five bytes: kind, ticks (low, high), divisor (low,
// high).
struct NoteEntry {
  std::uint8_t kind = 0;  // kNoteKind or kGapKind
  std::uint16_t ticks = 0;
  std::uint16_t divisor = 0;
  friend constexpr bool operator==(const NoteEntry&, const NoteEntry&) = default;
};

inline constexpr std::uint8_t kGapKind = 0;   // the articulation gap after a tone
inline constexpr std::uint8_t kNoteKind = 1;  // a tone or a rest

// Where the reader's commands go: a tone, a rest or a gap of some units, or a refusal when
// there is no room.
class EntrySink {
 public:
  virtual ~EntrySink() = default;
  virtual bool QueueEntry(std::uint8_t kind, std::uint16_t units, std::uint16_t frequency_hz) = 0;
};

// The ring of waiting entries: 192 bytes holding five-byte entries back to back, wrapping in
// the middle of an entry where it must. The entry that is sounding has already left it.
class NoteQueue final : public EntrySink {
 public:
  static constexpr std::size_t kRingBytes = 192;
  static constexpr std::size_t kEntryBytes = 5;
  // An entry is accepted only while no more than this many bytes are in use: 38 entries fit.
  static constexpr std::size_t kAcceptLimitBytes = 187;

  // Converts units to ticks and the frequency to a divisor, and stores the entry; false (and
  // nothing changed) when the ring is too full.
  bool QueueEntry(std::uint8_t kind, std::uint16_t units, std::uint16_t frequency_hz) override;
  bool Add(const NoteEntry& entry);
  // The oldest entry, which leaves the ring; nothing when the ring is empty.
  std::optional<NoteEntry> Take();
  void Clear();

  bool empty() const { return bytes_in_use_ == 0; }
  std::size_t bytes_in_use() const { return bytes_in_use_; }
  // Waiting entries of kind 1; gaps are not counted.
  std::uint8_t pending_notes() const { return pending_notes_; }
  // The waiting entries, oldest first (for inspection; the ring is unchanged).
  std::vector<NoteEntry> Waiting() const;

 private:
  std::uint8_t ByteAt(std::size_t offset) const;

  std::array<std::uint8_t, kRingBytes> ring_{};
  std::size_t bytes_in_use_ = 0;
  std::size_t read_position_ = 0;
  std::size_t write_position_ = 0;
  std::uint8_t pending_notes_ = 0;
};

}  // namespace fade
