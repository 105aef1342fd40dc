#pragma once

#include <chrono>
#include <functional>
#include <memory>

#include "host/front_end/front_end.h"
#include "host/front_end/sound_device.h"

namespace fade {

// Longer than the sound queue and a device's own buffer together: what a device is given to
// play out at the end.
inline constexpr std::chrono::milliseconds kSoundPlayOutTimeout{500};

// A front end's sound card, owned in one place: opened when the front end chooses, the clock
// of a paced run with real time behind it, where the speaker plays, and played out at the end.
class FrontEndSound {
 public:
  explicit FrontEndSound(const FrontEndRequest& request)
      : real_time_(request.paced ? request.real_time : nullptr), open_(request.open_sound_device) {}

  // Opens the sound card, when the request wants one.
  void Open() { device_ = open_(); }
  RunClock clock() const { return RunClock{real_time_, device_.get()}; }
  SoundSink* speaker() const { return device_.get(); }
  // Plays out what was written, then closes the device (before whatever it depends on goes).
  void PlayOutAndClose() {
    if (!device_) return;
    device_->Drain(kSoundPlayOutTimeout);
    device_.reset();
  }

 private:
  RealTimeClock* real_time_;
  std::function<std::unique_ptr<SoundDevice>()> open_;
  std::unique_ptr<SoundDevice> device_;
};

}  // namespace fade
