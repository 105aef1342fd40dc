#pragma once

#include <SDL.h>

#include <atomic>
#include <condition_variable>
#include <memory>
#include <mutex>
#include <string>

#include "host/front_end/sound_device.h"
#include "host/sound/sample_ring.h"

namespace fade {

// The speaker's samples through this computer's sound card, with SDL2. The machine's thread
// writes into a ring; the device's callback reads from it. Running short pads with silence and
// counts an underrun.
class SdlAudioOutput final : public SoundDevice {
 public:
  // The buffer asked of the device, about 11 ms.
  static constexpr int kDeviceBufferSamples = 512;

  // Opens the default output device; nothing, with the reason in `error`, when there is none.
  static std::unique_ptr<SdlAudioOutput> Open(std::string& error);
  // Closes the device at once; call Drain first to let it play out.
  ~SdlAudioOutput() override;
  SdlAudioOutput(const SdlAudioOutput&) = delete;
  SdlAudioOutput& operator=(const SdlAudioOutput&) = delete;

  void OnSamples(std::span<const std::int16_t> samples) override;

  std::uint64_t queue_samples() const override { return queue_samples_; }
  std::uint64_t written_samples() const override { return ring_->written(); }
  std::uint64_t played_samples() const override { return ring_->read(); }
  std::uint64_t audible_samples() const override;
  std::uint64_t device_calls() const override { return calls_.load(std::memory_order_acquire); }
  bool WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds timeout) override;
  void EndOfSound() override;
  void SetPaused(bool paused) override;

  // Waits until the device has played everything written and gone on to silence, for at most
  // `timeout`; the device then closes without a click.
  void Drain(std::chrono::milliseconds timeout) override;

  std::uint64_t underruns() const { return underruns_.load(std::memory_order_acquire); }
  // Samples that found the ring full (only when the device has stopped taking any).
  std::uint64_t dropped_samples() const { return dropped_; }
  int device_buffer_samples() const { return buffer_samples_; }
  std::size_t ring_samples() const { return ring_->capacity(); }

 private:
  SdlAudioOutput() = default;
  static void Callback(void* self, Uint8* stream, int length);
  void Fill(std::span<std::int16_t> out);
  void Start();

  SDL_AudioDeviceID device_ = 0;
  int buffer_samples_ = kDeviceBufferSamples;
  std::uint64_t queue_samples_ = kQueuedSoundSamples;
  std::unique_ptr<SampleRing> ring_;  // sized once the device's buffer is known
  bool started_ = false;              // the machine's thread alone starts the device
  std::uint64_t dropped_ = 0;
  std::atomic<bool> ended_{false};
  std::atomic<std::uint64_t> underruns_{0};
  std::atomic<std::uint64_t> calls_{0};
  // The samples of the ring in the buffer the device took last: not heard yet.
  std::atomic<std::uint64_t> held_{0};
  std::mutex mutex_;
  std::condition_variable called_;
};

}  // namespace fade
