#include "host/pacing/pacer.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "demo/driver.h"
#include "fake_front_end.h"
#include "harness.h"
#include "host/command_line/command_line.h"
#include "machine/pc_keyboard.h"
#include "sound/band_limited_step.h"
#include "sound/sample_clock.h"
#include "sound/speaker_output.h"
#include "testing/simulated_host.h"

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

  std::uint64_t resumptions() override { return resumed; }

  nanoseconds now = 1000s;  // an arbitrary moment before the run
  std::vector<nanoseconds> deadlines;
  std::uint64_t resumed = 0;

 private:
  nanoseconds overshoot_;
};

using testing::FakeFrontEnd;

// Stands in for a person at the window: a key and a close, each at a chosen machine time.
struct KeyScript {
  std::optional<std::uint64_t> key_at;
  PhysicalKey key{0x39, {}};  // the space bar
  std::optional<std::uint64_t> close_at;

  void Attach(FakeFrontEnd& front_end, const MachineClock& clock) {
    front_end.deliver = [this, &clock](Keyboard& keyboard, FakeFrontEnd& self) {
      if (key_at && clock.now_cycles() >= *key_at) {
        keyboard.Press(key);
        key_at.reset();
      }
      if (close_at && clock.now_cycles() >= *close_at) self.closed = true;
    };
  }
};

// A sound device that plays only when waited on: each wait is one call of the device, which
// takes a buffer's worth of samples (padding with silence when short).
class FakeAudio final : public AudioClock, public SoundSink {
 public:
  static constexpr std::uint64_t kBufferSamples = 512;

  void OnSamples(std::span<const std::int16_t> samples) override { written += samples.size(); }
  std::uint64_t written_samples() const override { return written; }
  std::uint64_t played_samples() const override { return played; }
  std::uint64_t audible_samples() const override { return played - held; }
  std::uint64_t device_calls() const override { return calls; }
  bool WaitForDeviceCall(std::uint64_t seen, std::chrono::milliseconds) override {
    EXPECT_EQ(seen, calls);
    if (calls >= stop_after_calls) return false;
    if (calls == stopped_at_call && resumed) {
      // The process was stopped through the whole wait, then resumed.
      stopped_at_call = UINT64_MAX;
      ++*resumed;
      return false;
    }
    ++calls;
    const std::uint64_t take = std::min(kBufferSamples, written - played);
    if (take < kBufferSamples && !ended) ++underruns;
    played += take;
    held = take;
    return true;
  }
  void EndOfSound() override { ended = true; }
  void SetPaused(bool paused) override { pauses.push_back(paused); }

  std::vector<bool> pauses;  // each pause and resumption, in order
  std::uint64_t written = 0;
  std::uint64_t played = 0;
  std::uint64_t held = 0;  // of the samples played, those in the buffer being heard
  std::uint64_t calls = 0;
  std::uint64_t underruns = 0;
  std::uint64_t stop_after_calls = UINT64_MAX;
  std::uint64_t stopped_at_call = UINT64_MAX;
  std::uint64_t* resumed = nullptr;  // the process's resumptions, counted on
  bool ended = false;
};

// Changes the screen at every refresh, and notes each refresh's moment and picture.
class ChangingScreen final : public FrameSink {
 public:
  ChangingScreen(Machine& machine, FrameSink& next, const FakeAudio& audio)
      : machine_(machine), next_(next), audio_(audio) {}
  HostAnswer OnRefresh(const DisplayAdapter& display, std::uint64_t now_cycles) override {
    machine_.display.WriteTextCell(0, 0, static_cast<std::uint8_t>(refreshes.size()), 0x07);
    refreshes.push_back({SamplesBefore(now_cycles), display.generation()});
    ahead_samples = std::max(ahead_samples, SamplesBefore(now_cycles) - audio_.played_samples());
    return next_.OnRefresh(display, now_cycles);
  }
  struct Refresh {
    std::uint64_t at_samples;
    std::uint64_t generation;
  };
  std::vector<Refresh> refreshes;
  std::uint64_t ahead_samples = 0;

 private:
  Machine& machine_;
  FrameSink& next_;
  const FakeAudio& audio_;
};

// The machine time of the k-th refresh in 70 Hz text mode from the start.
std::uint64_t TextRefreshCycles(std::uint64_t k) {
  return k * kTimerClockHz / 70;
}

TEST(PacerTest, DeadlinesAreAbsoluteSoLateWakeUpsDoNotAddUp) {
  SimulatedPc pc;
  FakeRealTime real_time(3ms);  // every sleep wakes 3 ms late
  const nanoseconds start = real_time.now;
  FakeFrontEnd presenter(RunClock{&real_time, nullptr});
  Pacer pacer(presenter, pc.machine);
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

TEST(PacerTest, AfterALongStallThePaceResumesInsteadOfRacing) {
  SimulatedPc pc;
  FakeRealTime real_time;
  FakeFrontEnd presenter(RunClock{&real_time, nullptr});
  Pacer pacer(presenter, pc.machine);
  pc.machine.SetFrameSink(&pacer);
  pc.machine.clock.AdvanceTo(kSecond);
  const std::size_t before = real_time.deadlines.size();

  struct Case {
    nanoseconds stall;
    bool resumes_later;
  };
  for (const Case& c : std::vector<Case>{{200ms, false}, {5s, true}}) {
    SCOPED_TRACE(std::to_string(c.stall.count()) + " ns");
    const nanoseconds last_deadline = real_time.deadlines.back();
    real_time.now += c.stall;  // the process was stopped, or the host was busy
    const std::uint64_t at = pc.machine.clock.now_cycles();
    pc.machine.clock.AdvanceTo(at + kSecond);
    const nanoseconds first_after = real_time.deadlines[real_time.deadlines.size() - 70];
    const nanoseconds period = MachineTimeToReal(TextRefreshCycles(2) - TextRefreshCycles(1));
    if (c.resumes_later) {
      // The deadlines move on by the stall: the next second of the intro takes a second.
      EXPECT_GE(first_after, last_deadline + c.stall);
      EXPECT_EQ(real_time.deadlines.back() - first_after, MachineTimeToReal(kSecond) - period);
    } else {
      // A short lag is made up: the deadlines stay where they were.
      EXPECT_LT(first_after, last_deadline + period + 1ms);
    }
  }
  EXPECT_GT(real_time.deadlines.size(), before);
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
    KeyScript keys;
    FakeRealTime real_time;
    const nanoseconds start = real_time.now;
    FakeFrontEnd presenter(RunClock{&real_time, nullptr});
    keys.Attach(presenter, pc.machine.clock);
    Pacer pacer(presenter, pc.machine);
    pc.machine.SetFrameSink(&pacer);

    pc.machine.Charge(Work::kCountingStep, 250'000);

    const std::uint64_t cycles = pc.machine.clock.now_cycles();
    EXPECT_NEAR(static_cast<double>(cycles), c.machine_ms * kSecond / 1000.0, 1.0);
    // The tick keeps its period and the display its 70 Hz whatever the speed.
    EXPECT_EQ(pc.machine.timer.ticks_delivered(), cycles / kStandardTickPeriodCycles);
    EXPECT_EQ(static_cast<std::uint64_t>(presenter.deliveries), cycles * 70 / kTimerClockHz);
    // Real time followed machine time up to the last refresh.
    const nanoseconds last_refresh = MachineTimeToReal(TextRefreshCycles(presenter.deliveries));
    EXPECT_EQ(real_time.now - start, last_refresh - MachineTimeToReal(TextRefreshCycles(1)));
  }
}

// Pause stops the whole machine where it is, its sound device and its pace with it, until the
// next key, which is used up by going on; the time it stood still is not raced through after.
TEST(PacerTest, PauseHoldsTheMachineItsSoundAndItsPaceUntilTheNextKey) {
  for (const bool with_sound : {false, true}) {
    SCOPED_TRACE(with_sound ? "with a sound device" : "on real time");
    SimulatedPc pc;
    FakeRealTime real_time;
    FakeAudio audio;
    FakeFrontEnd presenter(RunClock{&real_time, with_sound ? &audio : nullptr});
    std::optional<std::uint64_t> paused_at;
    std::vector<std::uint64_t> machine_while_paused;
    std::optional<nanoseconds> resumed_at;
    std::size_t deadlines_before_resuming = 0;
    presenter.deliver = [&](Keyboard& keyboard, FakeFrontEnd&) {
      if (!paused_at && pc.machine.clock.now_cycles() >= kSecond) {
        paused_at = pc.machine.clock.now_cycles();
        keyboard.Press(PhysicalKey{kPauseSet1, {}});
      } else if (machine_while_paused.size() == 3 && !resumed_at) {
        resumed_at = real_time.now;
        deadlines_before_resuming = real_time.deadlines.size();
        keyboard.Press(PhysicalKey{0x2D, {}});  // x: goes on, and is used up by it
      }
    };
    presenter.on_wait = [&](std::chrono::milliseconds timeout) {
      real_time.now += timeout;
      machine_while_paused.push_back(pc.machine.clock.now_cycles());
    };
    SpeakerOutput sound(pc.machine.timer, audio);
    Pacer pacer(presenter, pc.machine);
    SoundBeforePicture sound_first(sound, pacer);
    pc.machine.SetFrameSink(with_sound ? static_cast<FrameSink*>(&sound_first) : &pacer);
    pc.machine.clock.AdvanceTo(2 * kSecond);

    ASSERT_TRUE(paused_at);
    ASSERT_EQ(machine_while_paused.size(), 3u);
    for (const std::uint64_t at : machine_while_paused) EXPECT_EQ(at, *paused_at);
    EXPECT_FALSE(pc.machine.keyboard.paused());
    EXPECT_EQ(pc.machine.keyboard.pending(), 0u);
    if (with_sound) {
      EXPECT_EQ(audio.pauses, (std::vector<bool>{true, false}));
    } else {
      // The next deadline lies after the pause ended, not in the past to be raced to.
      ASSERT_LT(deadlines_before_resuming, real_time.deadlines.size());
      EXPECT_GT(real_time.deadlines[deadlines_before_resuming], *resumed_at);
    }
  }
}

TEST(PacerTest, UnpacedNeverWaits) {
  const std::vector<std::string_view> arguments = {"--unpaced"};
  const CommandLine command_line = ParseCommandLine(arguments);
  ASSERT_FALSE(command_line.options.paced);
  SimulatedPc pc;
  KeyScript keys;
  FakeRealTime real_time;
  FakeFrontEnd presenter(RunClock{command_line.options.paced ? &real_time : nullptr, nullptr});
  keys.Attach(presenter, pc.machine.clock);
  Pacer pacer(presenter, pc.machine);
  pc.machine.SetFrameSink(&pacer);
  pc.machine.clock.AdvanceTo(5 * kSecond);
  EXPECT_TRUE(real_time.deadlines.empty());
  EXPECT_EQ(presenter.deliveries, 350);  // the host is still served at every refresh
  EXPECT_EQ(presenter.generations.size(), 1u);
}

TEST(PacerTest, PresentsOnlyChangesAndBlinkFlips) {
  SimulatedPc pc;
  FakeFrontEnd presenter(RunClock{});
  Pacer pacer(presenter, pc.machine);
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
    KeyScript keys;
    FakeRealTime real_time;
    bool signalled = false;
    if (c.by_signal) {
      pc.machine.clock.Schedule(3 * kSecond, EventPriority::kKeyArrival, [&] { signalled = true; });
    } else {
      keys.close_at = 3 * kSecond;
    }
    FakeFrontEnd presenter(RunClock{&real_time, nullptr});
    keys.Attach(presenter, pc.machine.clock);
    Pacer pacer(presenter, pc.machine, [&] { return signalled; });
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
    KeyScript keys;
    keys.key_at = c.key_at;
    FakeRealTime real_time;
    FakeFrontEnd presenter(RunClock{&real_time, nullptr});
    presenter.on_wait = [&](std::chrono::milliseconds timeout) { real_time.now += timeout; };
    keys.Attach(presenter, pc.machine.clock);
    Pacer pacer(presenter, pc.machine);
    pc.machine.SetFrameSink(&pacer);

    EXPECT_EQ(RunIntro(pc.machine), (ExitStatus{0, true}));
    EXPECT_FALSE(pacer.ended_by_host());
    EXPECT_FALSE(keys.key_at.has_value());
    EXPECT_GT(pc.machine.clock.now_cycles(), c.key_at);
  }
}

// At the intro's prompt nothing changes until a key comes. Paced, the host then waits for one
// kIdleWait at a time instead of waking at every refresh, and the pace is kept,
// also when the waits end early (something came that was no key).
TEST(PacerTest, WaitingForAKeyWakesTheHostSeldomAndKeepsThePace) {
  struct Case {
    const char* name;
    bool waits_end_early;
  };
  for (const Case& c : std::vector<Case>{{"waits time out", false}, {"waits end at once", true}}) {
    SCOPED_TRACE(c.name);
    SimulatedPc pc;
    KeyScript keys;
    keys.key_at = 30 * kSecond;
    FakeRealTime real_time;
    const nanoseconds start = real_time.now;
    FakeFrontEnd presenter(RunClock{&real_time, nullptr});
    presenter.on_wait = [&](std::chrono::milliseconds timeout) {
      if (!c.waits_end_early) real_time.now += timeout;
    };
    keys.Attach(presenter, pc.machine.clock);
    Pacer pacer(presenter, pc.machine);
    pc.machine.SetFrameSink(&pacer);

    RunIntro(pc.machine);

    if (!c.waits_end_early) {
      // From about 7 s to 30 s the program waited: a wait every kIdleWait, each that long past
      // a refresh at most, instead of sixty sleeps a second.
      const std::size_t waits_for_23s = std::chrono::seconds(23) / kIdleWait;
      EXPECT_GT(presenter.waits.size(), waits_for_23s * 87 / 100);
      EXPECT_LT(presenter.waits.size(), waits_for_23s * 105 / 100);
    }
    for (const auto wait : presenter.waits) EXPECT_LE(wait, kIdleWait + 17ms);
    // Real time still followed machine time: the run took as long as its machine time.
    const nanoseconds took = real_time.now - start;
    const nanoseconds machine_time = MachineTimeToReal(pc.machine.clock.now_cycles());
    EXPECT_LT(took - machine_time, kIdleWait);
    EXPECT_GT(took - machine_time, -kIdleWait);
  }
}

// Unpaced, a run at the prompt waits for this computer instead of racing machine time: the
// machine's time stands still until the key, so the files made meanwhile stay small.
TEST(PacerTest, UnpacedTheMachineStandsStillWhileItWaitsForAPerson) {
  SimulatedPc pc;
  FakeFrontEnd presenter(RunClock{});
  std::optional<std::uint64_t> waited_at;
  presenter.on_wait = [&](std::chrono::milliseconds) {
    if (!waited_at) waited_at = pc.machine.clock.now_cycles();
    EXPECT_EQ(pc.machine.clock.now_cycles(), *waited_at);
  };
  // The person presses a key after the program has waited a while.
  presenter.deliver = [&](Keyboard& keyboard, FakeFrontEnd& self) {
    if (self.waits.size() == 50) keyboard.Press(PhysicalKey{0x39, {}});
  };
  Pacer pacer(presenter, pc.machine);
  pc.machine.SetFrameSink(&pacer);

  EXPECT_EQ(RunIntro(pc.machine), (ExitStatus{0, true}));

  ASSERT_TRUE(waited_at.has_value());
  EXPECT_EQ(presenter.waits.size(), 50u);
  EXPECT_GT(*waited_at, 5 * kSecond);  // at the prompt, after the credit
  EXPECT_LT(*waited_at, 9 * kSecond);
}

// A key already on its way from the machine's own schedule (a key given by time) is not
// waited for: the run goes on to it.
TEST(PacerTest, UnpacedAScheduledKeyIsNotWaitedFor) {
  SimulatedPc pc;
  pc.QueueKeyAt(20 * kSecond, KeyWord{' ', 0x39});
  FakeFrontEnd presenter(RunClock{});
  Pacer pacer(presenter, pc.machine);
  pc.machine.SetFrameSink(&pacer);
  EXPECT_EQ(RunIntro(pc.machine), (ExitStatus{0, true}));
  EXPECT_TRUE(presenter.waits.empty());
}

TEST(PacerTest, TheSoundDeviceIsTheClockAndThePictureFollowsWhatIsHeard) {
  SimulatedPc pc;
  FakeAudio audio;
  SpeakerOutput speaker(pc.machine.timer, audio);
  std::vector<std::pair<std::uint64_t, std::uint64_t>> shown;  // generation, heard at the time
  FakeRealTime real_time;
  FakeFrontEnd presenter(RunClock{&real_time, &audio});
  presenter.on_show = [&](const DisplayAdapter& display) {
    shown.emplace_back(display.generation(), audio.audible_samples());
  };
  Pacer pacer(presenter, pc.machine);
  ChangingScreen screen(pc.machine, pacer, audio);
  SoundBeforePicture sound_first(speaker, screen);
  pc.machine.SetFrameSink(&sound_first);

  pc.machine.clock.AdvanceTo(3 * kSecond);
  speaker.Finish(pc.machine.clock.now_cycles());
  pacer.Finish();

  // Real time was never consulted: the device kept the pace, never running dry, and the
  // machine stayed ahead of it by no more than the queue and one refresh.
  EXPECT_TRUE(real_time.deadlines.empty());
  EXPECT_FALSE(pacer.audio_stalled());
  EXPECT_EQ(audio.underruns, 0u);
  EXPECT_TRUE(audio.ended);
  EXPECT_EQ(audio.written, SamplesBefore(3 * kSecond));
  const std::uint64_t refresh_samples = kSampleRateHz / 70 + 1;
  // (The machine's own moment is a step's reach ahead of the samples it has made.)
  EXPECT_LE(screen.ahead_samples, kQueuedSoundSamples + refresh_samples + kStepLeadSamples + 1);
  EXPECT_GE(audio.played, audio.written - kQueuedSoundSamples - refresh_samples);

  // Each picture was shown once its sound was heard, and no later than one device call after.
  ASSERT_GT(shown.size(), 150u);
  for (std::size_t i = 0; i + 1 < shown.size(); ++i) {
    const auto [generation, heard] = shown[i];
    const auto refresh = std::find_if(screen.refreshes.begin(), screen.refreshes.end(),
                                      [&](const auto& r) { return r.generation == generation; });
    ASSERT_NE(refresh, screen.refreshes.end()) << "shown " << i;
    EXPECT_LE(refresh->at_samples, heard) << "shown " << i;
    EXPECT_LT(heard - refresh->at_samples, FakeAudio::kBufferSamples + refresh_samples)
        << "shown " << i;
  }
  // At the end the last picture is shown.
  EXPECT_EQ(shown.back().first, screen.refreshes.back().generation);
}

TEST(PacerTest, ADeviceThatStopsHandsThePaceToRealTime) {
  SimulatedPc pc;
  FakeAudio audio;
  audio.stop_after_calls = 20;
  SpeakerOutput speaker(pc.machine.timer, audio);
  FakeRealTime real_time;
  FakeFrontEnd presenter(RunClock{&real_time, &audio});
  Pacer pacer(presenter, pc.machine);
  ChangingScreen screen(pc.machine, pacer, audio);
  SoundBeforePicture sound_first(speaker, screen);
  pc.machine.SetFrameSink(&sound_first);

  pc.machine.clock.AdvanceTo(2 * kSecond);

  EXPECT_TRUE(pacer.audio_stalled());
  EXPECT_EQ(audio.calls, 20u);
  // From the stop on, every refresh waits for real time, and each new picture shows at once.
  const std::size_t after_stop = real_time.deadlines.size();
  EXPECT_GT(after_stop, 100u);
  EXPECT_EQ(presenter.generations.back(), screen.refreshes.back().generation);
}

// Ctrl-Z and fg: the device's wait times out while the process is stopped. That is no stall.
TEST(PacerTest, TimeSpentStoppedIsNoStallOfTheDevice) {
  SimulatedPc pc;
  FakeRealTime real_time;
  FakeAudio audio;
  audio.stopped_at_call = 20;
  audio.resumed = &real_time.resumed;
  SpeakerOutput speaker(pc.machine.timer, audio);
  FakeFrontEnd presenter(RunClock{&real_time, &audio});
  Pacer pacer(presenter, pc.machine);
  SoundBeforePicture sound_first(speaker, pacer);
  pc.machine.SetFrameSink(&sound_first);

  pc.machine.clock.AdvanceTo(2 * kSecond);

  EXPECT_EQ(real_time.resumed, 1u);
  EXPECT_FALSE(pacer.audio_stalled());
  EXPECT_TRUE(real_time.deadlines.empty());  // the device stayed the clock
}

}  // namespace
}  // namespace fade
