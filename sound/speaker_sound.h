#pragma once

#include <cstdint>
#include <optional>
#include <span>
#include <vector>

#include "machine/programmable_timer.h"
#include "sound/sound_settings.h"
#include "sound/sound_sink.h"
#include "sound/speaker_filter.h"
#include "sound/speaker_wave.h"
#include "sound/step_synth.h"

namespace fade {

// What the speaker plays, as samples: the timeline of speaker changes turned into a square wave
// of band-limited steps at their exact times. Rendering is incremental and exact: however the
// run is cut into renders, the samples are the same.
class SpeakerSound {
 public:
  explicit SpeakerSound(const SoundSettings& settings);

  // Plays the timeline up to `until_cycles` and hands every sample that no later change can
  // alter to `sink`. `timeline` is the whole timeline so far; it only ever grows.
  void RenderUntil(std::span<const SpeakerChange> timeline, std::uint64_t until_cycles,
                   SoundSink& sink);

  // The end of the run at `end_cycles`: plays up to it, lets the speaker fall silent there if
  // it still sounds, and hands out the rest. The sound is SamplesBefore(end_cycles) samples
  // long, or longer by the few samples a last step needs to settle at 0. Nothing after.
  void Finish(std::span<const SpeakerChange> timeline, std::uint64_t end_cycles, SoundSink& sink);

  bool finished() const { return finished_; }

 private:
  void Step(std::uint64_t at_cycles, int level_change, SoundSink& sink);
  void Take(std::uint64_t end_index, SoundSink& sink);
  void Deliver(SoundSink& sink);

  std::int32_t amplitude_;
  std::optional<SpeakerFilter> filter_;
  SpeakerWave wave_;
  StepSynth synth_;
  std::size_t next_change_ = 0;      // the first change of the timeline not yet applied
  std::uint64_t played_cycles_ = 0;  // machine time the wave has been followed to
  std::uint64_t settled_index_ = 0;  // the sample from which the last step has settled
  bool finished_ = false;
  std::vector<std::int32_t> levels_;  // taken samples waiting to be shaped and delivered
  std::vector<double> shaped_;
  std::vector<std::int16_t> out_;
};

}  // namespace fade
