#include "console/music.h"

#include "console/music_reader/music_reader.h"
#include "console/run_time_error.h"
#include "console/work.h"

namespace fade {

Music::Music(Machine& machine, HookLists& hooks) : machine_(machine), playback_(machine, queue_) {
  hooks.startup.Fill(hook_slots::kStartupMusicQueue, [this] { ReserveQueue(); });
  hooks.reset.Fill(hook_slots::kResetMusic, [this] { ResetMusic(); });
  hooks.exit.Fill(hook_slots::kExitMusic, [this] { ShutdownMusic(); });
}

void Music::PlayMusic(std::string_view text, CallSite site) {
  static const MusicVariables kNoVariables;
  PlayMusic(text, kNoVariables, site);
}

void Music::PlayMusic(std::string_view text, const MusicVariables& variables, CallSite site) {
  MusicReader reader(text, variables);
  bool paused = false;
  for (;;) {
    const ReadResult read = reader.ReadCommand(settings_, queue_);
    if (read.outcome == ReadOutcome::kFailed) RaiseRunTimeError(read.error, site);
    if (read.outcome != ReadOutcome::kExhausted) DoWork(machine_, Work::kMusicCommand);
    if (read.outcome == ReadOutcome::kCarriedOut) continue;

    // Reading pauses: the text is done, or a note waits for room in the queue.
    if (!paused) {
      paused = true;
      if (reader.met_note()) playback_.StartPlayback();
    }
    if (read.outcome == ReadOutcome::kExhausted) {
      // Playback may have run dry while a long text was still being read after a full queue;
      // notes queued since would never sound, and the wait below would never end.
      if (!playback_.running() && !queue_.empty()) playback_.StartPlayback();
      if (settings_.mode == MusicMode::kForeground) {
        while (!PollNearlyDone()) {
        }
      }
      return;
    }
    // Playback may have stopped when the queue ran dry while this call was reading; a full
    // queue that is not playing would never make room, however many notes it holds.
    if (PollNearlyDone() || !playback_.running()) playback_.StartPlayback();
  }
}

bool Music::PollNearlyDone() {
  DoWork(machine_, Work::kMusicPoll);
  return playback_.MusicNearlyDone();
}

void Music::ReserveQueue() {
  playback_.SaveSystemHandler();
  queue_block_ = machine_.dos.AllocateMemory(kQueueBlockBytes);
  if (!queue_block_) RaiseRunTimeError(kOutOfMemory, CallSite::current());
}

void Music::ResetMusic() {
  playback_.StopPlayback();
  settings_ = MusicSettings{};
}

void Music::ShutdownMusic() {
  playback_.StopPlayback();
  // Only a block that start-up did reserve is given back.
  if (queue_block_) {
    machine_.dos.FreeMemory(*queue_block_);
    queue_block_.reset();
  }
}

}  // namespace fade
