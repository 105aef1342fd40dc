#include "host/sound/sdl_audio_output.h"

#include <algorithm>
#include <cstring>

#include "host/system/quiet_standard_error.h"

namespace fade {

std::unique_ptr<SdlAudioOutput> SdlAudioOutput::Open(std::string& error) {
  // Termination signals are the host's own business; SDL must not turn them into events.
  SDL_SetHint(SDL_HINT_NO_SIGNAL_HANDLERS, "1");
  SDL_SetHint(SDL_HINT_AUDIO_DEVICE_APP_NAME, "fade");
  auto output = std::unique_ptr<SdlAudioOutput>(new SdlAudioOutput());
  {
    QuietStandardError quiet;
    if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
      error = SDL_GetError();
      return nullptr;
    }
    SDL_AudioSpec wanted{};
    wanted.freq = static_cast<int>(kSampleRateHz);
    wanted.format = AUDIO_S16SYS;
    wanted.channels = 1;
    wanted.samples = kDeviceBufferSamples;
    wanted.callback = &SdlAudioOutput::Callback;
    wanted.userdata = output.get();
    SDL_AudioSpec obtained{};
    // SDL converts to whatever the device really takes.
    output->device_ = SDL_OpenAudioDevice(nullptr, 0, &wanted, &obtained, 0);
    if (output->device_ == 0) {
      error = SDL_GetError();
      SDL_QuitSubSystem(SDL_INIT_AUDIO);
      return nullptr;
    }
    // The device does not call before it is started, so the ring can still be made.
    output->buffer_samples_ = obtained.samples;
    const auto buffer = static_cast<std::uint64_t>(obtained.samples);
    output->queue_samples_ = std::max(kQueuedSoundSamples, 2 * buffer);
    // Room for the queue, the samples of a refresh (at 60 Hz, the slowest) and a buffer more.
    output->ring_ =
        std::make_unique<SampleRing>(output->queue_samples_ + kSampleRateHz / 60 + 2 * buffer);
  }
  return output;
}

SdlAudioOutput::~SdlAudioOutput() {
  if (device_ == 0) return;
  SDL_CloseAudioDevice(device_);
  SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

void SdlAudioOutput::OnSamples(std::span<const std::int16_t> samples) {
  const std::size_t written = ring_->Write(samples);
  dropped_ += samples.size() - written;
  // The device starts once a queue's worth is waiting, so it does not begin by running short.
  if (!started_ && ring_->written() >= queue_samples_) Start();
}

void SdlAudioOutput::Start() {
  started_ = true;
  SDL_PauseAudioDevice(device_, 0);
}

void SdlAudioOutput::SetPaused(bool paused) {
  // A device not yet started starts as usual once its queue is full.
  if (started_) SDL_PauseAudioDevice(device_, paused ? 1 : 0);
}

void SdlAudioOutput::EndOfSound() {
  ended_.store(true, std::memory_order_release);
  if (!started_) Start();
}

std::uint64_t SdlAudioOutput::audible_samples() const {
  // Read in this order, `held` is never more than what had been played.
  const std::uint64_t held = held_.load(std::memory_order_acquire);
  return played_samples() - held;
}

void SdlAudioOutput::Callback(void* self, Uint8* stream, int length) {
  auto* output = static_cast<SdlAudioOutput*>(self);
  output->Fill(std::span<std::int16_t>(reinterpret_cast<std::int16_t*>(stream),
                                       static_cast<std::size_t>(length) / sizeof(std::int16_t)));
}

void SdlAudioOutput::Fill(std::span<std::int16_t> out) {
  const std::size_t got = ring_->Read(out);
  held_.store(got, std::memory_order_release);
  if (got < out.size()) {
    std::fill(out.begin() + static_cast<std::ptrdiff_t>(got), out.end(), std::int16_t{0});
    if (!ended_.load(std::memory_order_acquire)) underruns_.fetch_add(1, std::memory_order_relaxed);
  }
  {
    // Taken so that a waiter between its check and its sleep cannot miss this call.
    std::lock_guard<std::mutex> lock(mutex_);
    calls_.fetch_add(1, std::memory_order_release);
  }
  called_.notify_all();
}

bool SdlAudioOutput::WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds timeout) {
  std::unique_lock<std::mutex> lock(mutex_);
  return called_.wait_for(lock, timeout, [&] { return device_calls() > seen; });
}

void SdlAudioOutput::Drain(std::chrono::milliseconds timeout) {
  EndOfSound();
  const auto deadline = std::chrono::steady_clock::now() + timeout;
  std::unique_lock<std::mutex> lock(mutex_);
  const auto played_out = [&] { return played_samples() == written_samples(); };
  if (!called_.wait_until(lock, deadline, played_out)) return;
  // Two more calls: the device's own buffer has then been followed by silence.
  const std::uint64_t emptied_at = device_calls();
  called_.wait_until(lock, deadline, [&] { return device_calls() >= emptied_at + 2; });
}

}  // namespace fade
