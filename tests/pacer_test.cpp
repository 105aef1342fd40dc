#include "host/pacer.h"

#include <gtest/gtest.h>

#include <chrono>
#include <optional>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "demo/driver.h"
#include "harness.h"
#include "host/options.h"
#include "machine/simulated_host.h"

namespace fade {
namespace {

using std::chrono::nanoseconds;
using namespace std::chrono_literals;

constexpr std::uint64_t kSecond = kTimerClockHz;

// Real time that only moves when slept on; each sleep may overshoot its deadline.
class FakeRealTime final : public RealTimeClock {
 public:
  explicit FakeRealTime(nanoseconds overshoot = 0ns) : overshoot_(overshoot) {}
  nanoseconds Now() override { return now; }
  void SleepUntil(nanoseconds deadline) override {
    deadlines.push_back(deadline);
    if (deadline > now) now = deadline + overshoot_;
  }

  nanoseconds now = 1000s;  // an arbitrary moment before the run
  std::vector<nanoseconds> deadlines;

 private:
  nanoseconds overshoot_;
};

class RecordingPresenter final : public FramePresenter {
 public:
  void Present(const DisplayAdapter& display, bool blink_visible) override {
    generations.push_back(display.generation());
    blink.push_back(blink_visible);
  }
  std::vector<std::uint64_t> generations;
  std::vector<bool> blink;
};

// Stands in for a person at the window: a key and a close, each at a chosen machine time.
class ScriptedKeySource final : public KeySource {
 public:
  explicit ScriptedKeySource(const MachineClock& clock) : clock_(clock) {}
  void Pump(Keyboard& keyboard) override {
    ++pumps;
    if (key_at && clock_.now_cycles() >= *key_at) {
      keyboard.Push(key);
      key_at.reset();
    }
    if (close_at && clock_.now_cycles() >= *close_at) closed_ = true;
  }
  bool close_requested() const override { return closed_; }

  std::optional<std::uint64_t> key_at;
  KeyWord key{' ', 0x39};
  std::optional<std::uint64_t> close_at;
  int pumps = 0;

 private:
  const MachineClock& clock_;
  bool closed_ = false;
};

// The machine time of the k-th refresh in 70 Hz text mode from the start.
std::uint64_t TextRefreshCycles(std::uint64_t k) {
  return k * kTimerClockHz / 70;
}

TEST(PacerTest, DeadlinesAreAbsoluteSoLateWakeUpsDoNotAddUp) {
  SimulatedPc pc;
  RecordingPresenter presenter;
  NullKeySource keys;
  FakeRealTime real_time(3ms);  // every sleep wakes 3 ms late
  const nanoseconds start = real_time.now;
  Pacer pacer(presenter, keys, pc.machine.keyboard, &real_time);
  pc.machine.SetFrameSink(&pacer);
  pc.machine.clock.AdvanceTo(2 * kSecond);

  ASSERT_EQ(real_time.deadlines.size(), 140u);
  const nanoseconds origin = start - MachineTimeToReal(TextRefreshCycles(1));
  for (std::size_t i = 0; i < real_time.deadlines.size(); ++i) {
    ASSERT_EQ(real_time.deadlines[i], origin + MachineTimeToReal(TextRefreshCycles(i + 1)))
        << "refresh " << i + 1;
  }
  // Two seconds of machine time took two seconds of real time plus one late wake-up.
  EXPECT_EQ(real_time.now, origin + 2s + 3ms);
}

TEST(PacerTest, SpeedDividesTheWorkButNotTheTickOrTheRefresh) {
  struct Case {
    std::string_view speed_option;
    std::uint64_t machine_ms;  // what 250,000 counting steps take at that speed
  };
  const std::vector<Case> cases = {
      {"--speed=1", 2000},
      {"--speed=2", 1000},
      {"--speed=0.5", 4000},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.speed_option);
    const std::vector<std::string_view> arguments = {c.speed_option};
    const CommandLine command_line = ParseCommandLine(arguments);
    ASSERT_TRUE(command_line.run);
    SimulatedPc pc(MachineConfig{}, CostModel(command_line.options.speed));
    RecordingPresenter presenter;
    ScriptedKeySource keys(pc.machine.clock);
    FakeRealTime real_time;
    const nanoseconds start = real_time.now;
    Pacer pacer(presenter, keys, pc.machine.keyboard, &real_time);
    pc.machine.SetFrameSink(&pacer);

    pc.machine.Charge(Work::kCountingStep, 250'000);

    const std::uint64_t cycles = pc.machine.clock.now_cycles();
    EXPECT_NEAR(static_cast<double>(cycles), c.machine_ms * kSecond / 1000.0, 1.0);
    // The tick keeps its period and the display its 70 Hz whatever the speed.
    EXPECT_EQ(pc.machine.timer.ticks_delivered(), cycles / kStandardTickPeriodCycles);
    EXPECT_EQ(static_cast<std::uint64_t>(keys.pumps), cycles * 70 / kTimerClockHz);
    // Real time followed machine time up to the last refresh.
    const nanoseconds last_refresh = MachineTimeToReal(TextRefreshCycles(keys.pumps));
    EXPECT_EQ(real_time.now - start, last_refresh - MachineTimeToReal(TextRefreshCycles(1)));
  }
}

TEST(PacerTest, UnpacedNeverWaits) {
  const std::vector<std::string_view> arguments = {"--unpaced"};
  const CommandLine command_line = ParseCommandLine(arguments);
  ASSERT_FALSE(command_line.options.paced);
  SimulatedPc pc;
  RecordingPresenter presenter;
  ScriptedKeySource keys(pc.machine.clock);
  FakeRealTime real_time;
  Pacer pacer(presenter, keys, pc.machine.keyboard,
              command_line.options.paced ? &real_time : nullptr);
  pc.machine.SetFrameSink(&pacer);
  pc.machine.clock.AdvanceTo(5 * kSecond);
  EXPECT_TRUE(real_time.deadlines.empty());
  EXPECT_EQ(keys.pumps, 350);  // the host is still served at every refresh
  EXPECT_EQ(presenter.generations.size(), 1u);
}

TEST(PacerTest, PresentsOnlyChangesAndBlinkFlips) {
  SimulatedPc pc;
  RecordingPresenter presenter;
  NullKeySource keys;
  Pacer pacer(presenter, keys, pc.machine.keyboard, nullptr);
  pc.machine.SetFrameSink(&pacer);
  DisplayAdapter& display = pc.machine.display;

  pc.machine.clock.AdvanceTo(kSecond);
  EXPECT_EQ(presenter.generations.size(), 1u);  // the first frame, then nothing changed

  display.WriteTextCell(0, 0, 'A', 0x07);
  pc.machine.clock.AdvanceTo(2 * kSecond);
  ASSERT_EQ(presenter.generations.size(), 2u);
  EXPECT_EQ(presenter.generations.back(), display.generation());

  // A blinking character: its foreground shows for 16 refreshes and hides for 16.
  display.WriteTextCell(0, 1, 'B', 0x87);
  pc.machine.clock.AdvanceTo(4 * kSecond);
  const std::size_t presents = presenter.generations.size() - 2;
  EXPECT_GE(presents, 140u / 16);
  EXPECT_LE(presents, 140u / 16 + 2);
  for (std::size_t i = 3; i < presenter.blink.size(); ++i) {
    EXPECT_NE(presenter.blink[i], presenter.blink[i - 1]) << "present " << i;
  }
}

TEST(PacerTest, HostEndsTheProgramThroughNormalTermination) {
  struct Case {
    const char* name;
    bool text_only_display;  // the intro then fails at once and waits at the report's prompt
    bool by_signal;
  };
  const std::vector<Case> cases = {
      {"window closed during the intro", false, false},
      {"signal during the intro", false, true},
      {"window closed at the error prompt", true, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    if (c.text_only_display) config.display = DisplayConfig::TextOnly();
    SimulatedPc pc(config);
    RecordingPresenter presenter;
    ScriptedKeySource keys(pc.machine.clock);
    FakeRealTime real_time;
    bool signalled = false;
    if (c.by_signal) {
      pc.machine.clock.Schedule(3 * kSecond, EventPriority::kKeyArrival, [&] { signalled = true; });
    } else {
      keys.close_at = 3 * kSecond;
    }
    Pacer pacer(presenter, keys, pc.machine.keyboard, &real_time, [&] { return signalled; });
    pc.machine.SetFrameSink(&pacer);

    const ExitStatus status = RunIntro(pc.machine);

    EXPECT_EQ(status, (ExitStatus{0, true}));
    EXPECT_TRUE(pacer.ended_by_host());
    EXPECT_FALSE(pc.machine.timer.speaker_enabled());
    EXPECT_EQ(pc.machine.display.mode().number, 0x03);  // the start-up screen is back
    // It ended at the first refresh after the request, and nothing waited after it.
    EXPECT_LT(pc.machine.clock.now_cycles(), 3 * kSecond + kSecond / 60 + 1);
    EXPECT_LE(real_time.deadlines.back(), real_time.deadlines.front() + 3s);
    if (c.text_only_display) {
      EXPECT_EQ(testing::RowText(pc.machine.display, 4).substr(0, 31),
                "Hit any key to return to system");
    }
  }
}

TEST(PacerTest, KeysFromTheHostEndBothKindsOfWait) {
  struct Case {
    const char* name;
    bool text_only_display;
    std::uint64_t key_at;
  };
  const std::vector<Case> cases = {
      {"the intro's prompt", false, 20 * kSecond},
      {"the error report's prompt", true, 5 * kSecond},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    if (c.text_only_display) config.display = DisplayConfig::TextOnly();
    SimulatedPc pc(config);
    RecordingPresenter presenter;
    ScriptedKeySource keys(pc.machine.clock);
    keys.key_at = c.key_at;
    Pacer pacer(presenter, keys, pc.machine.keyboard, nullptr);
    pc.machine.SetFrameSink(&pacer);

    EXPECT_EQ(RunIntro(pc.machine), (ExitStatus{0, true}));
    EXPECT_FALSE(pacer.ended_by_host());
    EXPECT_FALSE(keys.key_at.has_value());
    EXPECT_GT(pc.machine.clock.now_cycles(), c.key_at);
  }
}

}  // namespace
}  // namespace fade
