#pragma once

#include <cstdint>

#include "console/music_reader/note_queue.h"
#include "machine/machine.h"

namespace fade {

// Where the music tick routine lives, for the timer vector to point at.
inline constexpr FarPointer kMusicTickRoutine{0x1000, 0x0050};
// Channel 0's reload while music plays: 582.6 ticks per second.
inline constexpr std::uint32_t kMusicTickPeriodCycles = 2048;
// Every 32nd music tick goes on to the system's timer handler, so the time of day keeps its
// rate: 32 x 2048 cycles is the standard tick period.
inline constexpr std::uint8_t kPassOnInterval = kStandardTickPeriodCycles / kMusicTickPeriodCycles;

// The tick side of the player: takes the queue's entries one after the other at the timer's
// ticks and sets the tone generator for each. Only the tick (and stopping) move the read side.
class MusicPlayback {
 public:
  MusicPlayback(Machine& machine, NoteQueue& queue);
  ~MusicPlayback();
  MusicPlayback(const MusicPlayback&) = delete;
  MusicPlayback& operator=(const MusicPlayback&) = delete;

  // Keeps the system's timer handler, to give it back and to pass ticks on to it.
  void SaveSystemHandler();

  // Installs the tick at the music rate and switches the speaker on; nothing when running.
  // The first tick comes one full tick period later, when the new reload takes effect.
  void StartPlayback();
  // Drops the queue, silences the speaker and gives the timer back to the system.
  void StopPlayback();
  // True when at most one note waits and the entry sounding has at most one tick left.
  bool MusicNearlyDone() const { return (queue_.pending_notes() | remaining_ticks_) < 2; }

  bool running() const { return running_; }
  std::uint16_t remaining_ticks() const { return remaining_ticks_; }

 private:
  void MusicTick();

  Machine& machine_;
  NoteQueue& queue_;
  FarPointer system_handler_;
  std::uint16_t remaining_ticks_ = 0;
  std::uint8_t pass_on_count_ = 0;
  bool running_ = false;
};

}  // namespace fade
