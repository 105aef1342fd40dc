#include "sound/speaker_sound.h"

#include <algorithm>
#include <cmath>

namespace fade {
namespace {

// Samples are handed on in pieces of at most this many, so a long render needs little memory.
constexpr std::size_t kDeliverySamples = 4096;

std::int16_t Clamp16(double value) {
  return static_cast<std::int16_t>(std::clamp(std::lround(value), -32'767L, 32'767L));
}

}  // namespace

SpeakerSound::SpeakerSound(const SoundSettings& settings) : amplitude_(settings.amplitude()) {
  if (settings.speaker_filter) filter_.emplace();
  // Made now rather than at the first tone, where it would hold up the sound.
  BandLimitedStepTable();
  levels_.reserve(kDeliverySamples + kStepTaps);
}

void SpeakerSound::RenderUntil(std::span<const SpeakerChange> timeline, std::uint64_t until_cycles,
                               SoundSink& sink) {
  if (finished_ || until_cycles < played_cycles_) return;
  for (;;) {
    const SpeakerChange* change = nullptr;
    if (next_change_ < timeline.size() && timeline[next_change_].at_cycles <= until_cycles) {
      change = &timeline[next_change_];
    }
    // Catch up to the change (or to the end of the render), then apply it.
    const std::uint64_t limit = change ? std::max(change->at_cycles, played_cycles_) : until_cycles;
    for (auto edge = wave_.next_edge_cycles(); edge && *edge < limit;
         edge = wave_.next_edge_cycles()) {
      const int before = wave_.level();
      wave_.TakeEdge();
      Step(*edge, wave_.level() - before, sink);
    }
    played_cycles_ = limit;
    if (!change) break;
    const int before = wave_.level();
    SpeakerChange applied = *change;
    applied.at_cycles = limit;
    wave_.Apply(applied);
    if (wave_.level() != before) Step(limit, wave_.level() - before, sink);
    ++next_change_;
  }
  // A step still to come lies at until_cycles or later, and reaches back kStepLeadSamples.
  Take(StepSynth::FirstTouched(SamplePositionAt(until_cycles)), sink);
  Deliver(sink);
}

void SpeakerSound::Finish(std::span<const SpeakerChange> timeline, std::uint64_t end_cycles,
                          SoundSink& sink) {
  if (finished_) return;
  RenderUntil(timeline, end_cycles, sink);
  end_cycles = std::max(end_cycles, played_cycles_);
  // Whatever the run left sounding stops with it.
  if (wave_.level() != 0) {
    const int before = wave_.level();
    wave_.Apply(SpeakerChange{end_cycles, false, 0});
    Step(end_cycles, -before, sink);
  }
  Take(std::max(SamplesBefore(end_cycles), settled_index_), sink);
  Deliver(sink);
  finished_ = true;
}

void SpeakerSound::Step(std::uint64_t at_cycles, int level_change, SoundSink& sink) {
  const SamplePosition at = SamplePositionAt(at_cycles);
  Take(StepSynth::FirstTouched(at), sink);
  synth_.AddStep(at, level_change * amplitude_);
  settled_index_ = at.index + kStepTailSamples + 1;
}

void SpeakerSound::Take(std::uint64_t end_index, SoundSink& sink) {
  while (synth_.taken() < end_index) {
    const std::uint64_t room = kDeliverySamples - std::min(levels_.size(), kDeliverySamples);
    synth_.TakeSamples(std::min(end_index, synth_.taken() + room), levels_);
    if (levels_.size() >= kDeliverySamples) Deliver(sink);
  }
}

void SpeakerSound::Deliver(SoundSink& sink) {
  if (levels_.empty()) return;
  out_.clear();
  if (filter_) {
    shaped_.assign(levels_.begin(), levels_.end());
    filter_->Process(shaped_);
    for (const double s : shaped_) out_.push_back(Clamp16(s));
  } else {
    for (const std::int32_t s : levels_) out_.push_back(Clamp16(s));
  }
  levels_.clear();
  sink.OnSamples(out_);
}

}  // namespace fade
