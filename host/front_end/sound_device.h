#pragma once

#include <chrono>

#include "host/front_end/audio_clock.h"
#include "sound/sound_sink.h"

namespace fade {

// A sound card: it plays the speaker's samples as they come, and while it plays it is the
// run's clock.
class SoundDevice : public SoundSink, public AudioClock {
 public:
  // Waits, for at most `timeout`, until the device has played everything written.
  virtual void Drain(std::chrono::milliseconds timeout) = 0;
};

}  // namespace fade
