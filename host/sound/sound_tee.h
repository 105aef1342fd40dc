#pragma once

#include <cstdint>
#include <span>

#include "sound/sound_sink.h"

namespace fade {

// Hands the same samples to a file and to the sound card, either of which may be absent.
class SoundTee final : public SoundSink {
 public:
  SoundTee(SoundSink* first, SoundSink* second) : first_(first), second_(second) {}
  void OnSamples(std::span<const std::int16_t> samples) override {
    if (first_) first_->OnSamples(samples);
    if (second_) second_->OnSamples(samples);
  }
  bool empty() const { return !first_ && !second_; }

 private:
  SoundSink* first_;
  SoundSink* second_;
};

}  // namespace fade
