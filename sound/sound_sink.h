#pragma once

#include <cstdint>
#include <span>

namespace fade {

// Receives what the speaker plays: 48 kHz mono samples, in order from machine time 0.
class SoundSink {
 public:
  virtual ~SoundSink() = default;
  virtual void OnSamples(std::span<const std::int16_t> samples) = 0;
};

}  // namespace fade
