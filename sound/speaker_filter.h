#pragma once

#include <cstdint>
#include <span>

namespace fade {

// The band of a small loudspeaker in a PC case: little below about 120 Hz or above about
// 5 kHz. Two second-order Butterworth sections at 48 kHz.
inline constexpr double kSpeakerLowCutHz = 120.0;
inline constexpr double kSpeakerHighCutHz = 5'000.0;

class SpeakerFilter {
 public:
  SpeakerFilter();
  void Process(std::span<double> samples);

 private:
  struct Biquad {
    double b0 = 1, b1 = 0, b2 = 0, a1 = 0, a2 = 0;
    double z1 = 0, z2 = 0;  // transposed direct form II state
    double Step(double x);
  };
  Biquad high_pass_;
  Biquad low_pass_;
};

}  // namespace fade
