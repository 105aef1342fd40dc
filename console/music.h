#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/call_site.h"
#include "console/hook_lists.h"
#include "console/music_playback.h"
#include "console/music_reader/music_settings.h"
#include "console/music_reader/music_variables.h"
#include "console/music_reader/note_queue.h"
#include "machine/machine.h"

namespace fade {

// The block the queue lives in, reserved from the system at start-up.
inline constexpr std::size_t kQueueBlockBytes = 256;

// The music string player: plays texts in the music macro language on the speaker.
class Music {
 public:
  Music(Machine& machine, HookLists& hooks);

  // Queues the text's tones and rests and starts them sounding. Returns once all of it is
  // queued and, in foreground mode, once the music is nearly over; the rest sounds on.
  // Malformed text ends the program with run-time error 5, 13 or 7.
  void PlayMusic(std::string_view text, CallSite site = CallSite::current());
  // The same, for a text whose "X" and "=" references name variables of the caller's table.
  void PlayMusic(std::string_view text, const MusicVariables& variables,
                 CallSite site = CallSite::current());

  // Start-up's reset action: idle, silent, default settings.
  void ResetMusic();
  // Termination's first action: idle, silent, the queue dropped and its block released.
  void ShutdownMusic();

  const MusicSettings& settings() const { return settings_; }
  const NoteQueue& queue() const { return queue_; }
  const MusicPlayback& playback() const { return playback_; }
  std::optional<std::uint16_t> queue_block() const { return queue_block_; }

 private:
  void ReserveQueue();
  bool PollNearlyDone();

  Machine& machine_;
  MusicSettings settings_;
  NoteQueue queue_;
  MusicPlayback playback_;
  std::optional<std::uint16_t> queue_block_;
};

}  // namespace fade
