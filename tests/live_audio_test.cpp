#include <gtest/gtest.h>
#include <stdlib.h>

#include <algorithm>
#include <chrono>
#include <string>

#include "demo/fade_module.h"
#include "demo/scenes.h"
#include "fake_front_end.h"
#include "harness.h"
#include "host/front_end/front_end.h"
#include "host/pacing/pacer.h"
#include "host/sound/sdl_audio_output.h"
#include "host/system/real_time.h"
#include "sound/sample_clock.h"
#include "sound/speaker_output.h"

namespace fade {
namespace {

using namespace std::chrono_literals;

// Notes at every refresh how far the machine has run ahead of what the device has played.
class AheadWatch final : public FrameSink {
 public:
  AheadWatch(FrameSink& next, const AudioClock& audio) : next_(next), audio_(audio) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    // Measured before the pacer waits: the machine is furthest ahead then.
    const std::uint64_t now = SamplesBefore(now_cycles);
    largest_ahead_samples = std::max(largest_ahead_samples, now - audio_.played_samples());
    latest_heard = std::max(latest_heard, now - audio_.audible_samples());
    const HostAnswer answer = next_.OnRefresh(display, now_cycles);
    // And after: the machine's moment is heard this much later at the least.
    soonest_heard = std::min(soonest_heard, now - audio_.audible_samples());
    return answer;
  }
  std::uint64_t largest_ahead_samples = 0;
  std::uint64_t soonest_heard = UINT64_MAX;  // samples from a machine moment to its sound
  std::uint64_t latest_heard = 0;

 private:
  FrameSink& next_;
  const AudioClock& audio_;
};

// The fanfare through SDL's dummy sound device, which takes samples at the real rate: a real
// callback thread on the other side of the ring, in real time.
TEST(LiveAudioTest, TheFanfareThroughADeviceIsPacedByItAndPlayedWhole) {
  ::setenv("SDL_AUDIODRIVER", "dummy", 1);
  std::string error;
  std::unique_ptr<SdlAudioOutput> audio = SdlAudioOutput::Open(error);
  ::unsetenv("SDL_AUDIODRIVER");
  if (!audio) GTEST_SKIP() << "SDL's dummy sound driver does not open: " << error;

  testing::Harness h;
  Machine& machine = h.pc.machine;
  SpeakerOutput speaker(machine.timer, *audio);
  SteadyRealTime real_time;
  testing::FakeFrontEnd front_end(RunClock{&real_time, audio.get()});
  Pacer pacer(front_end, machine);
  AheadWatch watch(pacer, *audio);
  SoundBeforePicture sound_first(speaker, watch);
  machine.SetFrameSink(&sound_first);

  const auto started = std::chrono::steady_clock::now();
  h.Run([&] {
    FadeModule module;
    Fanfare(h.con, module);
    machine.clock.Advance(Duration::Cycles(kTimerClockHz * 3 / 4));  // its last notes
  });
  speaker.Finish(machine.clock.now_cycles());
  pacer.Finish();
  audio->Drain(500ms);
  const auto elapsed = std::chrono::steady_clock::now() - started;

  EXPECT_FALSE(pacer.audio_stalled());
  // Whether it ever ran dry depends on how busy this computer is, so it is reported, not
  // asserted; the benchmarks measure it.
  EXPECT_EQ(audio->dropped_samples(), 0u);
  EXPECT_EQ(audio->played_samples(), audio->written_samples());
  EXPECT_LE(watch.largest_ahead_samples, audio->ring_samples());
  // The device set the pace: the run took about its machine time (the dummy device's clock
  // runs a few per cent fast).
  const auto machine_time = MachineTimeToReal(machine.clock.now_cycles());
  EXPECT_GE(elapsed, machine_time * 9 / 10);
  std::printf(
      "%llu underruns; machine ahead of the device by at most %llu samples; heard %.1f to %.1f "
      "ms after the machine's moment (device buffer %d samples)\n",
      static_cast<unsigned long long>(audio->underruns()),
      static_cast<unsigned long long>(watch.largest_ahead_samples),
      static_cast<double>(watch.soonest_heard) * 1000.0 / kSampleRateHz,
      static_cast<double>(watch.latest_heard) * 1000.0 / kSampleRateHz,
      audio->device_buffer_samples());
}

}  // namespace
}  // namespace fade
