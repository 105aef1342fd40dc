#include <gtest/gtest.h>

#include <cstdint>
#include <span>
#include <vector>

#include "host/run/assembled_run.h"
#include "host/run/intro_length.h"
#include "host/run_options/run_options.h"
#include "machine/blink.h"
#include "sound/sample_clock.h"
#include "testing/simulated_host.h"

namespace fade::testing {
namespace {

// What a refresh shows, as one number: every fact of the display that reaches the picture.
std::uint64_t PictureHash(const DisplayAdapter& display, std::uint64_t now_cycles) {
  std::uint64_t hash = 0xcbf29ce484222325ull;
  const auto mix = [&hash](std::span<const std::byte> bytes) {
    for (const std::byte b : bytes) hash = (hash ^ static_cast<std::uint8_t>(b)) * 0x100000001b3ull;
  };
  const std::uint8_t facts[] = {display.mode().number, display.border(),
                                static_cast<std::uint8_t>(BlinkVisible(display, now_cycles))};
  mix(std::as_bytes(std::span(facts)));
  for (const Cell& cell : display.cells()) {
    const std::uint8_t bytes[] = {cell.character, cell.attribute, cell.background};
    mix(std::as_bytes(std::span(bytes)));
  }
  mix(std::as_bytes(std::span(&display.colour_registers(), 1)));
  mix(std::as_bytes(std::span(display.palette_registers())));
  return hash;
}

// Every refresh a run shows and every sample it plays.
struct Watched : FrameSink, SoundSink {
  struct Refresh {
    std::uint64_t at_cycles;
    std::uint64_t picture;
    friend bool operator==(const Refresh&, const Refresh&) = default;
  };
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    refreshes.push_back({now_cycles, PictureHash(display, now_cycles)});
    return HostAnswer::kGoOn;
  }
  void OnSamples(std::span<const std::int16_t> more) override {
    samples.insert(samples.end(), more.begin(), more.end());
  }
  std::vector<Refresh> refreshes;
  std::vector<std::int16_t> samples;
  std::vector<std::uint64_t> pressed_at_cycles;
  std::uint64_t end_cycles = 0;
};

Watched Play(const RunValue& value) {
  SimulatedHost computer;
  AssembledRun run(value, computer, MachineConfig{});
  Watched watched;
  run.Hear({&watched});
  run.Play(watched);
  run.FinishSound();
  watched.pressed_at_cycles = run.pressed_at_cycles();
  watched.end_cycles = run.machine().clock.now_cycles();
  return watched;
}

RunValue UnpacedRun(std::vector<std::uint64_t> key_at_cycles) {
  RunValue value;
  value.inputs.time_of_day = TimeOfDay{21, 7, 30, 45};
  value.inputs.key_at_cycles = std::move(key_at_cycles);
  value.paced = false;
  return value;
}

// What a run started at `start` shows and plays equals the whole run from there on.
void ExpectSameFrom(const Watched& whole, const Watched& started, std::uint64_t start,
                    double seconds) {
  std::vector<Watched::Refresh> expected;
  for (const auto& refresh : whole.refreshes) {
    if (refresh.at_cycles >= start) expected.push_back(refresh);
  }
  ASSERT_FALSE(started.refreshes.empty()) << "start=" << seconds;
  EXPECT_EQ(started.refreshes.size(), expected.size()) << "start=" << seconds;
  EXPECT_TRUE(started.refreshes == expected) << "start=" << seconds;
  const std::uint64_t first = CountAtRate(start, kSampleRateHz, Rounding::kNearest);
  ASSERT_LE(first, whole.samples.size()) << "start=" << seconds;
  const std::vector<std::int16_t> tail(whole.samples.begin() + static_cast<std::ptrdiff_t>(first),
                                       whole.samples.end());
  EXPECT_EQ(started.samples.size(), tail.size()) << "start=" << seconds;
  EXPECT_TRUE(started.samples == tail) << "start=" << seconds;
  EXPECT_EQ(started.end_cycles, whole.end_cycles) << "start=" << seconds;
}

TEST(StartAtTest, ShowsAndPlaysWhatTheWholeRunDoesFromThatMomentOn) {
  const std::uint64_t key_at = *MomentCycles(15.0);
  const Watched whole = Play(UnpacedRun({key_at}));
  // In the title, in the fanfare, at the prompt, mid-dialogue, in the motto, and the very end.
  for (const double seconds : {0.0, 1.234, 6.5, 12.0, 40.1, 91.0}) {
    RunValue value = UnpacedRun({key_at});
    value.start_at_cycles = *MomentCycles(seconds);
    ExpectSameFrom(whole, Play(value), value.start_at_cycles, seconds);
  }
  RunValue at_end = UnpacedRun({key_at});
  at_end.start_at_cycles = whole.end_cycles;
  EXPECT_TRUE(Play(at_end).refreshes.empty());
}

// With no key of its own, a run started past the prompt has the key pressed there at once; the
// moment it was pressed, made an input of a whole run, gives the same run.
TEST(StartAtTest, PastThePromptWithNoKeyTheKeyIsPressedAtThePromptsFirstPoll) {
  for (const double seconds : {30.0, 60.0}) {
    RunValue value = UnpacedRun({});
    value.start_at_cycles = *MomentCycles(seconds);
    const Watched started = Play(value);
    ASSERT_EQ(started.pressed_at_cycles.size(), 1u) << "start=" << seconds;
    const Watched whole = Play(UnpacedRun(started.pressed_at_cycles));
    ExpectSameFrom(whole, started, value.start_at_cycles, seconds);
    EXPECT_EQ(IntroLength(value, MachineConfig{}), whole.end_cycles) << "start=" << seconds;
  }
}

TEST(StartAtTest, ARunThatWouldWaitForAPersonHasNoLength) {
  RunValue value = UnpacedRun({});
  EXPECT_EQ(IntroLength(value, MachineConfig{}), std::nullopt);
  value.start_at_cycles = *MomentCycles(2.0);  // before the prompt: a person presses
  EXPECT_EQ(IntroLength(value, MachineConfig{}), std::nullopt);
}

}  // namespace
}  // namespace fade::testing
