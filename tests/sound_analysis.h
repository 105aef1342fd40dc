#pragma once

#include <cstdint>
#include <span>
#include <vector>

#include "sound/sound_sink.h"

namespace fade::testing {

// Keeps every sample it is given.
class SampleCollector final : public SoundSink {
 public:
  void OnSamples(std::span<const std::int16_t> samples) override {
    this->samples.insert(this->samples.end(), samples.begin(), samples.end());
    ++deliveries;
  }
  std::vector<std::int16_t> samples;
  int deliveries = 0;
};

// The strongest component of `samples` that is neither the tone at `tone_hz` nor one of its
// harmonics (nor DC), in dB relative to the tone: what aliasing and noise add. A windowed DFT
// over a power-of-two stretch.
double StrongestSpurDb(std::span<const std::int16_t> samples, double tone_hz);

// The amplitude of the component at `hz`, from a windowed DFT over a whole number of its
// periods.
double AmplitudeAt(std::span<const std::int16_t> samples, double hz);

// The frequency of the tone in samples [first, last), from its rising zero crossings.
double ToneFrequencyHz(std::span<const std::int16_t> samples, std::size_t first, std::size_t last);

// The largest change from one sample to the next in [first, last).
int LargestJump(std::span<const std::int16_t> samples, std::size_t first, std::size_t last);

// A stretch of sound whose level reaches `threshold`: from the first sample that does to one
// past the last, with nothing below it for longer than `quiet_samples` in between.
struct Burst {
  std::size_t first = 0;
  std::size_t end = 0;
};
std::vector<Burst> FindBursts(std::span<const std::int16_t> samples, int threshold,
                              std::size_t quiet_samples);

}  // namespace fade::testing
