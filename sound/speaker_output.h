#pragma once

#include <cstdint>

#include "machine/host_interfaces.h"
#include "machine/programmable_timer.h"
#include "sound/sound_settings.h"
#include "sound/sound_sink.h"
#include "sound/speaker_sound.h"

namespace fade {

// The sound of one machine's speaker as the run goes: made from the timer's speaker timeline
// up to each moment it is asked for, and finished at the run's end. It always starts at
// machine time 0.
class SpeakerOutput {
 public:
  SpeakerOutput(const ProgrammableTimer& timer, SoundSink& sink, const SoundSettings& settings = {})
      : timer_(timer), sink_(sink), sound_(settings) {}

  void RenderUntil(std::uint64_t now_cycles) {
    sound_.RenderUntil(timer_.speaker_timeline(), now_cycles, sink_);
  }
  // The end of the run: the speaker is played to `end_cycles` and falls silent there.
  void Finish(std::uint64_t end_cycles) {
    sound_.Finish(timer_.speaker_timeline(), end_cycles, sink_);
  }

 private:
  const ProgrammableTimer& timer_;
  SoundSink& sink_;
  SpeakerSound sound_;
};

// Makes the speaker's sound up to each display refresh before passing the refresh on, so that
// a host waiting on a sound device at the refresh finds that moment's sound queued.
class SoundBeforePicture final : public FrameSink {
 public:
  SoundBeforePicture(SpeakerOutput& sound, FrameSink& next) : sound_(sound), next_(next) {}

  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    sound_.RenderUntil(now_cycles);
    return next_.OnRefresh(display, now_cycles);
  }

 private:
  SpeakerOutput& sound_;
  FrameSink& next_;
};

}  // namespace fade
