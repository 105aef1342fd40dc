#include "console/music_playback.h"

namespace fade {

MusicPlayback::MusicPlayback(Machine& machine, NoteQueue& queue)
    : machine_(machine), queue_(queue), system_handler_(machine.vectors.Get(vectors::kTimer)) {
  machine_.vectors.Bind(kMusicTickRoutine, [this] { MusicTick(); });
}

MusicPlayback::~MusicPlayback() {
  // The machine may outlive the console; its vector must not reach a player that is gone.
  machine_.vectors.Bind(kMusicTickRoutine, nullptr);
}

void MusicPlayback::SaveSystemHandler() {
  system_handler_ = machine_.vectors.Get(vectors::kTimer);
}

void MusicPlayback::StartPlayback() {
  if (running_) return;
  running_ = true;
  ProgrammableTimer& timer = machine_.timer;
  timer.MaskTickInterrupt(true);
  machine_.vectors.Set(vectors::kTimer, kMusicTickRoutine);
  timer.SetTickPeriod(kMusicTickPeriodCycles);
  // Until tick 0 sets the first entry's divisor the channel holds still: no stray tone.
  timer.ProgramToneChannel();
  timer.SetSpeakerEnabled(true);
  timer.MaskTickInterrupt(false);
}

void MusicPlayback::StopPlayback() {
  queue_.Clear();
  remaining_ticks_ = 0;
  running_ = false;
  machine_.timer.SetSpeakerEnabled(false);
  machine_.vectors.Set(vectors::kTimer, system_handler_);
  machine_.timer.SetTickPeriod(kStandardTickPeriodCycles);
}

void MusicPlayback::MusicTick() {
  if (remaining_ticks_ != 0) --remaining_ticks_;
  if (remaining_ticks_ == 0) {
    if (const auto entry = queue_.Take()) {
      remaining_ticks_ = entry->ticks;
      machine_.timer.SetToneDivisor(entry->divisor);
    } else {
      ProgrammableTimer& timer = machine_.timer;
      timer.MaskTickInterrupt(true);
      StopPlayback();
      timer.MaskTickInterrupt(false);
    }
  }
  // Counted across playbacks: the very first music tick of the program is passed on.
  if (pass_on_count_ == 0) machine_.vectors.Call(system_handler_);
  pass_on_count_ = static_cast<std::uint8_t>((pass_on_count_ + 1) % kPassOnInterval);
}

}  // namespace fade
