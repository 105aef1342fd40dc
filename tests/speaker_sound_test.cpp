/*
 * Tests how SpeakerSound turns a timeline of speaker changes into samples. RunFanfare plays the
 * demo fanfare on a simulated machine with a SpeakerOutput as the sound sink, renders sound at
 * each refresh, and keeps the timer's speaker timeline and the samples. Render replays any
 * timeline from scratch in chunks of a chosen size. The tests check tone placement and pitch
 * against the fanfare table, the absence of clicks, results that do not depend on chunking,
 * aliasing, silent endings, volume and the speaker filter, and the exact sample-position
 * arithmetic.
 */
#include "sound/speaker_sound.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "console/music_playback.h"
#include "demo/fade_module.h"
#include "demo/scenes.h"
#include "harness.h"
#include "sound/band_limited_step.h"
#include "sound/sample_clock.h"
#include "sound/speaker_output.h"
#include "sound_analysis.h"

namespace fade {
namespace {

using testing::Burst;
using testing::FindBursts;
using testing::Harness;
using testing::SampleCollector;

// The fanfare's entries: the tick each starts at and its divisor; the last ends at tick 2006.
struct Entry {
  std::int64_t tick;
  std::uint32_t divisor;
};
constexpr std::int64_t kFanfareEndTick = 2006;
// Each entry sounds from its tick until the next entry's tick; the test asks IsAudibleDivisor
// which entries should be heard.
const std::vector<Entry> kFanfare = {
    {0, 18},      {399, 18},   {498, 3043},  {583, 18},  {595, 3043},  {680, 18},    {692, 3043},
    {777, 18},    {789, 3836}, {1137, 18},   {1186, 18}, {1219, 18},   {1318, 3418}, {1403, 18},
    {1415, 3418}, {1500, 18},  {1512, 3418}, {1597, 18}, {1609, 4058}, {1957, 18},
};

// The fanfare played on the simulated machine, its sound made at every refresh as a host gets
// it, and the run ended one second after the call returned.
struct FanfareRun {
  // The speaker changes that the machine's timer recorded during the run.
  std::vector<SpeakerChange> timeline;
  // The machine cycle of fanfare tick 0, the reference point for SampleAtTick.
  std::uint64_t tick_zero_cycles = 0;
  std::uint64_t end_cycles = 0;
  SampleCollector sound;
};

// SoundBeforePicture sits between the machine's refreshes and a null picture sink, so the speaker
// output renders its samples at each refresh. Both are locals of this function and stay alive for
// the whole run. The final Advance of kTimerClockHz cycles adds the one second of run after the
// fanfare returns, and Finish flushes what is still pending.
FanfareRun RunFanfare(const SoundSettings& settings) {
  FanfareRun run;
  Harness h;
  SpeakerOutput speaker(h.pc.machine.timer, run.sound, settings);
  NullFrameSink no_picture;
  SoundBeforePicture sound_first(speaker, no_picture);
  h.pc.machine.SetFrameSink(&sound_first);
  h.Run([&] {
    FadeModule module;
    Fanfare(h.con, module);
    h.pc.machine.clock.Advance(Duration::Cycles(kTimerClockHz));
  });
  speaker.Finish(h.pc.machine.clock.now_cycles());
  run.timeline = h.pc.machine.timer.speaker_timeline();
  // Playback switches the speaker on; its first tick comes one tick period later.
  run.tick_zero_cycles = run.timeline.at(1).at_cycles + kMusicTickPeriodCycles;
  run.end_cycles = h.pc.machine.clock.now_cycles();
  return run;
}

// The fractional sample index of a fanfare tick: the tick's machine cycle times the sample rate
// over the timer clock.
double SampleAtTick(const FanfareRun& run, std::int64_t tick) {
  const auto cycles = static_cast<double>(run.tick_zero_cycles + tick * kMusicTickPeriodCycles);
  return cycles * static_cast<double>(kSampleRateHz) / static_cast<double>(kTimerClockHz);
}

// Renders afresh in steps of every_cycles, leaving the last partial step to Finish. When
// every_cycles is at least end_cycles, only Finish runs.
std::vector<std::int16_t> Render(const std::vector<SpeakerChange>& timeline,
                                 std::uint64_t end_cycles, std::uint64_t every_cycles,
                                 const SoundSettings& settings = {}) {
  SpeakerSound sound(settings);
  SampleCollector out;
  for (std::uint64_t t = every_cycles; t < end_cycles; t += every_cycles) {
    sound.RenderUntil(timeline, t, out);
  }
  sound.Finish(timeline, end_cycles, out);
  return out.samples;
}

TEST(SpeakerSoundTest, FanfareSoundsEachEntryForItsTicks) {
  const SoundSettings settings;
  const FanfareRun run = RunFanfare(settings);
  const std::vector<std::int16_t>& samples = run.sound.samples;
  const std::int32_t a = settings.amplitude();

  // The whole run from machine time 0, to the sample.
  EXPECT_EQ(samples.size(), SamplesBefore(run.end_cycles));
  // The sound must arrive in many deliveries spread over the run, not as one block at the end.
  EXPECT_GT(run.sound.deliveries, 100);

  // Each tone is one burst of sound from its first tick to the next entry's first tick.
  const std::vector<Burst> bursts = FindBursts(samples, a / 2, 16);
  std::size_t burst = 0;
  for (std::size_t i = 0; i < kFanfare.size(); ++i) {
    const Entry& e = kFanfare[i];
    const std::int64_t end_tick = i + 1 < kFanfare.size() ? kFanfare[i + 1].tick : kFanfareEndTick;
    const double start = SampleAtTick(run, e.tick);
    const double end = SampleAtTick(run, end_tick);
    SCOPED_TRACE("entry " + std::to_string(i + 1) + " at tick " + std::to_string(e.tick));
    if (IsAudibleDivisor(e.divisor)) {
      ASSERT_LT(burst, bursts.size());
      const Burst& b = bursts[burst++];
      EXPECT_NEAR(static_cast<double>(b.first), start, 2.0);
      EXPECT_NEAR(static_cast<double>(b.end), end, 2.0);
      const double expected_hz = static_cast<double>(kTimerClockHz) / e.divisor;
      // The measurement stays 50 samples inside each end of the burst, clear of the steps that
      // start and stop the tone.
      const double hz = testing::ToneFrequencyHz(samples, b.first + 50, b.end - 50);
      EXPECT_NEAR(hz / expected_hz, 1.0, 1e-4) << hz << " Hz";
    } else {
      // Silent, apart from the settling of a step at either end.
      const auto first = static_cast<std::size_t>(std::ceil(start)) + kStepTailSamples + 1;
      const auto last = static_cast<std::size_t>(std::floor(end)) - kStepLeadSamples - 1;
      const auto loud = std::find_if(samples.begin() + static_cast<std::ptrdiff_t>(first),
                                     samples.begin() + static_cast<std::ptrdiff_t>(last),
                                     [](std::int16_t s) { return s != 0; });
      // find_if returns last when no sample is non-zero, which is the passing case.
      EXPECT_EQ(loud - samples.begin(), static_cast<std::ptrdiff_t>(last));
    }
  }
  // Every burst is matched to an audible entry; an extra burst fails here.
  EXPECT_EQ(burst, bursts.size());

  // No click: nothing moves faster than a band-limited step; a tone starts and stops with a
  // step of one amplitude, its edges are steps of two.
  const double steepest = static_cast<double>(SteepestStepIncrement()) / kStepUnit;
  // The largest jump one band-limited step of full amplitude can make, rounded up, plus one for
  // rounding of samples.
  const int one_step = static_cast<int>(std::ceil(a * steepest)) + 1;
  for (const Burst& b : bursts) {
    EXPECT_LE(testing::LargestJump(samples, b.first - 20, b.first + 20), one_step);
    EXPECT_LE(testing::LargestJump(samples, b.end - 20, b.end + 20), one_step);
  }
  // Anywhere in the run a jump may be twice that, for an edge between the two levels of a sounding
  // tone.
  EXPECT_LE(testing::LargestJump(samples, 0, samples.size()), 2 * one_step);
  EXPECT_EQ(samples.back(), 0);
}

TEST(SpeakerSoundTest, SameSamplesHoweverTheRunIsCutIntoRenders) {
  const FanfareRun run = RunFanfare(SoundSettings{});
  for (const std::uint64_t every : {std::uint64_t{777}, std::uint64_t{2048}, kTimerClockHz * 100}) {
    // Splitting into 777-cycle, 2048-cycle or very large chunks must give the same samples as the
    // live run, sample for sample.
    EXPECT_EQ(Render(run.timeline, run.end_cycles, every), run.sound.samples) << "every " << every;
  }
  // With the speaker filter on, a fine and a coarse chunking must also agree with each other.
  const SoundSettings filtered{kDefaultVolumePercent, true};
  EXPECT_EQ(Render(run.timeline, run.end_cycles, 777, filtered),
            Render(run.timeline, run.end_cycles, kTimerClockHz, filtered));
}

TEST(SpeakerSoundTest, AliasingStaysFarBelowTheTone) {
  for (const std::uint32_t divisor : {3043u, 341u}) {
    const double hz = static_cast<double>(kTimerClockHz) / divisor;
    const std::vector<SpeakerChange> timeline = {{0, true, divisor}};
    // Two seconds of a steady tone rendered in chunks of 1/70 s; the analysis takes 65,536 samples
    // starting half a second in.
    std::vector<std::int16_t> samples = Render(timeline, 2 * kTimerClockHz, kTimerClockHz / 70);
    // A stretch of the steady tone, away from its start and the end of the render.
    const std::span<const std::int16_t> steady(samples.data() + kSampleRateHz / 2, 65'536);
    const double spur_db = testing::StrongestSpurDb(steady, hz);
    std::printf("aliasing of a %.2f Hz tone: strongest spur %.1f dB\n", hz, spur_db);
    EXPECT_LT(spur_db, -70.0) << hz << " Hz";
  }
}

TEST(SpeakerSoundTest, TheSoundEndsSilent) {
  constexpr std::uint64_t kEnd = kTimerClockHz / 4;
  struct Case {
    std::string name;
    std::vector<SpeakerChange> timeline;
    std::uint64_t longest_samples;  // the exact length, or this much longer to settle
  };
  // The sample count that the end moment itself calls for.
  const std::uint64_t exact = SamplesBefore(kEnd);
  // Where a step falls at or after the end, up to kStepTailSamples + 1 extra samples are allowed
  // so the step can settle to 0; otherwise the length must be exact.
  const std::vector<Case> cases = {
      {"nothing ever sounded", {}, exact},
      {"the speaker went off long before the end",
       {{1000, true, 3043}, {50'000, false, 3043}},
       exact},
      {"the speaker goes off at the very end",
       {{1000, true, 3043}, {kEnd, false, 3043}},
       exact + kStepTailSamples + 1},
      {"the run ends with the speaker sounding",
       {{1000, true, 3043}},
       exact + kStepTailSamples + 1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    const std::vector<std::int16_t> samples = Render(c.timeline, kEnd, 5000);
    EXPECT_GE(samples.size(), exact);
    EXPECT_LE(samples.size(), c.longest_samples);
    ASSERT_FALSE(samples.empty());
    EXPECT_EQ(samples.back(), 0);
  }
}

TEST(SpeakerSoundTest, VolumeAndTheSmallSpeaker) {
  struct Case {
    std::uint32_t divisor;
    SoundSettings settings;
    double lowest_ratio;  // the fundamental against that at the default volume, unfiltered
    double highest_ratio;
  };
  // Each ratio is the shaped render's fundamental against the unfiltered render at default
  // settings. Volume 0 must give exactly 0, and volume 100 gives about 2.5.
  const std::vector<Case> cases = {
      {3043, {0, false}, 0.0, 0.0},   {3043, {100, false}, 2.49, 2.51},
      {1193, {40, true}, 0.9, 1.1},    // 1 kHz passes the small speaker
      {18356, {40, true}, 0.1, 0.45},  // 65 Hz loses most of itself
      {170, {40, true}, 0.3, 0.65},    // 7 kHz is softened
  };
  constexpr std::uint64_t kEnd = 2 * kTimerClockHz;
  for (const Case& c : cases) {
    SCOPED_TRACE("divisor " + std::to_string(c.divisor) + " volume " +
                 std::to_string(c.settings.volume_percent) +
                 (c.settings.speaker_filter ? " filtered" : ""));
    const double hz = static_cast<double>(kTimerClockHz) / c.divisor;
    // The tone sounds for the first second of a two-second render.
    const std::vector<SpeakerChange> timeline = {{0, true, c.divisor},
                                                 {kTimerClockHz, false, c.divisor}};
    const std::vector<std::int16_t> plain = Render(timeline, kEnd, kTimerClockHz / 70);
    const std::vector<std::int16_t> shaped = Render(timeline, kEnd, kTimerClockHz / 70, c.settings);
    // 24,000 samples from sample 12,000 are taken from both renders, so the two amplitudes compare
    // the same stretch.
    const std::span<const std::int16_t> steady_plain(plain.data() + 12'000, 24'000);
    const std::span<const std::int16_t> steady_shaped(shaped.data() + 12'000, 24'000);
    const double ratio =
        testing::AmplitudeAt(steady_shaped, hz) / testing::AmplitudeAt(steady_plain, hz);
    EXPECT_GE(ratio, c.lowest_ratio);
    EXPECT_LE(ratio, c.highest_ratio);
    // Half a second after the tone, all is quiet again: no offset stays behind.
    const auto quiet_from = shaped.begin() + static_cast<std::ptrdiff_t>(kSampleRateHz * 3 / 2);
    EXPECT_TRUE(std::all_of(quiet_from, shaped.end(), [](std::int16_t s) { return s == 0; }));
  }
}

// A 128-bit unsigned type, a GCC and Clang extension; __extension__ keeps pedantic builds quiet
// about it.
__extension__ using Unsigned128 = unsigned __int128;

// For each moment the exact sample index is floor(cycles x rate / clock), and the fraction left
// over, in units of kStepPhases, is the phase. At 1 << 62 cycles the product cycles x rate no
// longer fits in 64 bits, which is why the reference uses 128-bit arithmetic.
TEST(SpeakerSoundTest, SamplePositionsAreExactOverAnyRun) {
  const std::vector<std::uint64_t> moments = {0,
                                              1,
                                              24,
                                              59'659,
                                              kTimerClockHz - 1,
                                              kTimerClockHz,
                                              86'400 * kTimerClockHz + 12'345,
                                              std::uint64_t{1} << 62};
  for (const std::uint64_t cycles : moments) {
    // The same with 128-bit arithmetic, which cannot overflow.
    const Unsigned128 scaled = static_cast<Unsigned128>(cycles) * kSampleRateHz;
    const auto index = static_cast<std::uint64_t>(scaled / kTimerClockHz);
    const auto remainder = static_cast<std::uint64_t>(scaled % kTimerClockHz);
    const double phase = static_cast<double>(remainder) * kStepPhases / kTimerClockHz;
    const SamplePosition at = SamplePositionAt(cycles);
    EXPECT_EQ(SamplesBefore(cycles), index) << cycles;
    // Folding the index difference into the phase lets a position that rounded over to the next
    // index with phase near 0 still compare within half a phase step.
    const double got = static_cast<double>(at.index - index) * kStepPhases + at.phase;
    EXPECT_LE(std::abs(got - phase), 0.5) << cycles;
  }
}

}  // namespace
}  // namespace fade
