#pragma once

#include <cstdint>
#include <initializer_list>
#include <span>
#include <vector>

#include "sound/sound_sink.h"

namespace fade {

// Hands the same samples to every one of its sinks (a file, the sound card, a recording);
// absent ones (nullptr) are left out.
class SoundTee final : public SoundSink {
 public:
  SoundTee(std::initializer_list<SoundSink*> sinks) {
    for (SoundSink* sink : sinks) {
      if (sink) sinks_.push_back(sink);
    }
  }
  void OnSamples(std::span<const std::int16_t> samples) override {
    for (SoundSink* sink : sinks_) sink->OnSamples(samples);
  }
  bool empty() const { return sinks_.empty(); }

 private:
  std::vector<SoundSink*> sinks_;
};

}  // namespace fade
