#pragma once

#include <chrono>
#include <cstdint>
#include <span>

#include "host/front_end/sound_device.h"
#include "host/system/real_time.h"

namespace fade {

// The speaker's samples through the page's Web Audio: an AudioWorklet takes them block by block
// and reports back every kWebAudioCallSamples (where the page is not a secure context, buffers
// played one after the other report as each ends), each report being one of the device's
// calls. Where Web Audio does not play, the page's stand-in takes them at the page's time (see
// page/page_sound.js).
class WebAudioOutput final : public SoundDevice {
 public:
  // How many samples the page's device takes between two reports (about 11 ms).
  static constexpr std::uint64_t kWebAudioCallSamples = 512;

  explicit WebAudioOutput(RealTimeClock& time) : time_(time) {}

  void OnSamples(std::span<const std::int16_t> samples) override;

  // Four reports' worth ahead (about 43 ms): a report reaches the program through the page's
  // event loop, which a busy page may hold up for a while.
  std::uint64_t queue_samples() const override { return 4 * kWebAudioCallSamples; }
  std::uint64_t written_samples() const override { return written_; }
  std::uint64_t played_samples() const override;
  std::uint64_t audible_samples() const override;
  std::uint64_t device_calls() const override;
  bool WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds timeout) override;
  void EndOfSound() override;
  void Drain(std::chrono::milliseconds timeout) override;

 private:
  RealTimeClock& time_;  // the page's time
  std::uint64_t written_ = 0;
};

}  // namespace fade
