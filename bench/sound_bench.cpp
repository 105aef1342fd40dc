// One second of the speaker's sound.
#include <benchmark/benchmark.h>

#include <vector>

#include "machine/clock.h"
#include "machine/programmable_timer.h"
#include "sound/speaker_sound.h"

namespace fade {
namespace {

class CountingSink final : public SoundSink {
 public:
  void OnSamples(std::span<const std::int16_t> samples) override { count += samples.size(); }
  std::uint64_t count = 0;
};

// A second of the fanfare's kind of playing: notes of about 1/8 s, with short rests.
std::vector<SpeakerChange> OneSecondOfNotes() {
  constexpr std::uint32_t kDivisors[] = {3836, 3418, 4058, 3045};
  std::vector<SpeakerChange> timeline;
  for (std::uint64_t note = 0; note < 8; ++note) {
    const std::uint64_t at = note * kTimerClockHz / 8;
    timeline.push_back(SpeakerChange{at, true, kDivisors[note % 4]});
    timeline.push_back(SpeakerChange{at + kTimerClockHz / 10, false, kDivisors[note % 4]});
  }
  return timeline;
}

void OneSecondOfSpeakerSound(benchmark::State& state) {
  const std::vector<SpeakerChange> timeline = OneSecondOfNotes();
  for (auto _ : state) {
    SpeakerSound sound(SoundSettings{});
    CountingSink sink;
    // In pieces of one refresh, as a run makes it.
    for (std::uint64_t refresh = 1; refresh <= 70; ++refresh) {
      sound.RenderUntil(timeline, CyclesAtCount(refresh, 70), sink);
    }
    benchmark::DoNotOptimize(sink.count);
  }
}
BENCHMARK(OneSecondOfSpeakerSound)->Unit(benchmark::kMicrosecond);

}  // namespace
}  // namespace fade
