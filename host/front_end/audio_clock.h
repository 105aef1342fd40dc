#pragma once

#include <chrono>
#include <cstdint>

#include "sound/sample_clock.h"

namespace fade {

// How much sound is kept queued ahead of the device while it is the clock: about 30 ms, or
// two of the device's buffers if it takes more at a time.
inline constexpr std::uint64_t kQueuedSoundSamples = kSampleRateHz * 30 / 1000;

// A sound device that plays the machine's samples as they are made. While it plays, the
// samples it has taken are the run's clock: the machine runs ahead of them only by the queue.
class AudioClock {
 public:
  virtual ~AudioClock() = default;
  // How much the machine keeps queued ahead of what the device has taken.
  virtual std::uint64_t queue_samples() const { return kQueuedSoundSamples; }
  // Samples handed to the device so far.
  virtual std::uint64_t written_samples() const = 0;
  // Samples the device has taken to play (the silence it pads with not counted).
  virtual std::uint64_t played_samples() const = 0;
  // The sample being heard now: taken, less what the device itself still holds.
  virtual std::uint64_t audible_samples() const = 0;
  // How many times the device has come for samples.
  virtual std::uint64_t device_calls() const = 0;
  // Sleeps until the device has come for samples more than `seen` times; false when `timeout`
  // passed first (a device that has stopped).
  virtual bool WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds timeout) = 0;
  // All of the run's sound has been written: the device plays it out, and running short from
  // now on is the end, not an underrun.
  virtual void EndOfSound() = 0;
  // The machine is paused: the device stops taking samples, holding what is queued, and goes
  // on from there when resumed, so that the sound on either side joins.
  virtual void SetPaused(bool /*paused*/) {}
};

}  // namespace fade
