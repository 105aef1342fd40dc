#include "console/music.h"

#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "demo/fade_module.h"
#include "demo/scenes.h"
#include "harness.h"
#include "host/live/options.h"
#include "music_entries.h"

namespace fade {
namespace {

using testing::Gap;
using testing::Harness;
using testing::Rest;
using testing::Tone;

// Watches the speaker: each playback's start, with what was queued when it began.
struct PlaybackWatch {
  struct Start {
    std::uint64_t at_cycles;
    std::vector<NoteEntry> queued;
    std::uint64_t system_ticks;
  };

  explicit PlaybackWatch(Harness& h) : machine(h.pc.machine) {
    machine.timer.SetSpeakerListener([this, &h](const SpeakerChange& change) {
      if (change.sounding && !on) {
        starts.push_back(
            Start{change.at_cycles, h.con.music.queue().Waiting(), machine.system_tick_count()});
      }
      if (!change.sounding && on) system_ticks_at_stops.push_back(machine.system_tick_count());
      on = change.sounding;
    });
  }

  // The music tick at a time: tick 0 comes one tick period after the start.
  std::int64_t TickAt(std::uint64_t cycles, std::size_t playback = 0) const {
    const auto since = static_cast<std::int64_t>(cycles - starts.at(playback).at_cycles);
    return since / static_cast<std::int64_t>(kMusicTickPeriodCycles) - 1;
  }
  // Milliseconds after tick 0, to a tenth.
  double MsAfterTickZero(std::uint64_t cycles) const {
    const double since = static_cast<double>(cycles - starts.at(0).at_cycles - 2048);
    return std::round(since * 10'000.0 / kTimerClockHz) / 10.0;
  }
  const std::vector<SpeakerChange>& timeline() const { return machine.timer.speaker_timeline(); }

  Machine& machine;
  std::vector<Start> starts;
  bool on = false;
  std::vector<std::uint64_t> system_ticks_at_stops;
};

void LetTimePass(Harness& h, double seconds) {
  h.pc.machine.clock.Advance(
      Duration::Cycles(static_cast<std::uint64_t>(seconds * static_cast<double>(kTimerClockHz))));
}

TEST(MusicTest, FanfareToTheTick) {
  struct Row {
    NoteEntry entry;
    std::int64_t starts_at_tick;
  };
  const std::vector<Row> rows = {
      {Rest(399), 0},         {Rest(99), 399}, {Tone(85, 3043), 498},   {Gap(12), 583},
      {Tone(85, 3043), 595},  {Gap(12), 680},  {Tone(85, 3043), 692},   {Gap(12), 777},
      {Tone(348, 3836), 789}, {Gap(49), 1137}, {Rest(33), 1186},        {Rest(99), 1219},
      {Tone(85, 3418), 1318}, {Gap(12), 1403}, {Tone(85, 3418), 1415},  {Gap(12), 1500},
      {Tone(85, 3418), 1512}, {Gap(12), 1597}, {Tone(348, 4058), 1609}, {Gap(49), 1957},
  };

  Harness h;
  PlaybackWatch watch(h);
  std::uint64_t returned_cycles = 0;
  MusicSettings settings_after;
  h.Run([&] {
    FadeModule module;
    Fanfare(h.con, module);
    returned_cycles = h.pc.machine.clock.now_cycles();
    settings_after = h.con.music.settings();
    LetTimePass(h, 1.0);
    // The settings carry over to the next call: tempo 180, octave 2, length 2.
    h.con.music.PlayMusic("C");
  });

  ASSERT_EQ(watch.starts.size(), 2u);
  std::vector<NoteEntry> expected;
  for (const Row& row : rows) expected.push_back(row.entry);
  EXPECT_EQ(watch.starts[0].queued, expected);

  // The speaker: the tone channel programmed and the speaker on at the start, holding still
  // until a reload at each entry's first tick, off after the last.
  const std::vector<SpeakerChange>& timeline = watch.timeline();
  ASSERT_GE(timeline.size(), rows.size() + 3);
  EXPECT_EQ(timeline[0].divisor, 0u);
  EXPECT_EQ(timeline[1].divisor, 0u);
  EXPECT_TRUE(timeline[1].sounding);
  for (std::size_t i = 0; i < rows.size(); ++i) {
    const SpeakerChange& change = timeline[i + 2];
    EXPECT_EQ(watch.TickAt(change.at_cycles), rows[i].starts_at_tick) << "entry " << i + 1;
    EXPECT_EQ((change.at_cycles - watch.starts[0].at_cycles) % kMusicTickPeriodCycles, 0u);
    EXPECT_EQ(change.divisor, rows[i].entry.divisor) << "entry " << i + 1;
    EXPECT_TRUE(change.sounding);
  }
  const SpeakerChange& off = timeline[rows.size() + 2];
  EXPECT_FALSE(off.sounding);
  EXPECT_EQ(watch.TickAt(off.at_cycles), 2006);
  EXPECT_EQ(watch.MsAfterTickZero(off.at_cycles), 3443.1);

  EXPECT_EQ(watch.TickAt(returned_cycles), 1596);
  EXPECT_EQ(watch.MsAfterTickZero(returned_cycles), 2739.4);
  EXPECT_EQ(settings_after,
            (MusicSettings{180, 2, 2, Articulation::kNormal, MusicMode::kForeground}));

  // Every 32nd tick, the first included, kept the time of day: ticks 0, 32, ... 1984.
  EXPECT_EQ(watch.system_ticks_at_stops.at(0) - watch.starts[0].system_ticks, 63u);

  EXPECT_EQ(watch.starts[1].queued, (std::vector<NoteEntry>{Tone(348, 4554), Gap(49)}));
}

TEST(MusicTest, WhenACallReturns) {
  MusicVariables variables;
  variables.Set(0x0100, std::string("C D"));
  struct Case {
    std::string name;
    std::vector<std::string> calls;
    std::optional<std::int64_t> return_tick;  // none: at once, and nothing plays for it
  };
  const std::vector<Case> cases = {
      {"one note, nothing sounding: before it starts", {"C"}, -1},
      {"two notes: the last tick of the first", {"CD"}, 261},
      {"a nested text", {"X" + MusicVariables::Reference(MusicVariableType::kString, 0x0100)}, 261},
      {"background", {"MB CD"}, -1},
      {"an empty text after background music waits for it", {"MB CD", "MF"}, 261},
      {"an empty text", {""}, std::nullopt},
      {"settings only", {"T200 O3 L8 MS"}, std::nullopt},
      {"P0 is no rest", {"P0"}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    PlaybackWatch watch(h);
    std::uint64_t called = 0;
    std::uint64_t returned = 0;
    h.Run([&] {
      for (const std::string& text : c.calls) {
        called = h.pc.machine.clock.now_cycles();
        h.con.music.PlayMusic(text, variables);
        returned = h.pc.machine.clock.now_cycles();
      }
    });
    if (c.return_tick) {
      ASSERT_EQ(watch.starts.size(), 1u);
      EXPECT_EQ(watch.TickAt(returned), *c.return_tick);
    } else {
      EXPECT_TRUE(watch.starts.empty());
      EXPECT_LT(returned - called, kMusicTickPeriodCycles);
    }
  }
}

// However slow the processor, a look at the music costs less than a tick, so a foreground
// call still returns on its tick. Speeds just above the slowest put the looks at other places
// within the tick.
TEST(MusicTest, AForegroundCallReturnsOnItsTickAtEveryAcceptedSpeed) {
  for (const double speed :
       {kMinSpeed, kMinSpeed * 1.01, kMinSpeed * 1.04, kMinSpeed * 1.5, 1.0, kMaxSpeed}) {
    SCOPED_TRACE("speed=" + std::to_string(speed));
    Harness h(MachineConfig{}, CostModel(speed));
    PlaybackWatch watch(h);
    std::uint64_t returned = 0;
    h.Run([&] {
      h.con.music.PlayMusic("CD");
      returned = h.pc.machine.clock.now_cycles();
    });
    ASSERT_EQ(watch.starts.size(), 1u);
    EXPECT_EQ(watch.TickAt(returned), 261);
  }
}

TEST(MusicTest, SingleNoteSoundsAfterTheCallHasReturned) {
  Harness h;
  PlaybackWatch watch(h);
  h.Run([&] {
    h.con.music.PlayMusic("C");
    LetTimePass(h, 1.0);
  });
  const std::vector<SpeakerChange>& timeline = watch.timeline();
  ASSERT_EQ(timeline.size(), 5u);
  EXPECT_EQ(watch.TickAt(timeline[2].at_cycles), 0);
  EXPECT_EQ(timeline[2].divisor, 1139);
  EXPECT_EQ(watch.TickAt(timeline[3].at_cycles), 262);
  EXPECT_EQ(timeline[3].divisor, 18);
  EXPECT_EQ(watch.TickAt(timeline[4].at_cycles), 299);
  EXPECT_FALSE(timeline[4].sounding);
}

// 38 entries fit; the 39th tone waits for the first tick to make room.
TEST(MusicTest, ThirtyNineTonesFillTheQueue) {
  std::string tones;
  for (int i = 0; i < 39; ++i) tones += "C";
  struct Case {
    std::string text;
    std::int64_t return_tick;
  };
  // Legato tones are 300 ticks each: the 38th sounds from tick 11100 to 11399.
  for (const Case& c : {Case{"MB ML " + tones, 0}, Case{"ML " + tones, 11399}}) {
    SCOPED_TRACE(c.text);
    Harness h;
    PlaybackWatch watch(h);
    std::uint64_t returned = 0;
    std::size_t waiting_after = 0;
    h.Run([&] {
      h.con.music.PlayMusic(c.text);
      returned = h.pc.machine.clock.now_cycles();
      waiting_after = h.con.music.queue().Waiting().size();
    });
    ASSERT_EQ(watch.starts.size(), 1u);
    EXPECT_EQ(watch.starts[0].queued.size(), 38u);
    EXPECT_EQ(watch.TickAt(returned), c.return_tick);
    EXPECT_EQ(waiting_after, c.return_tick == 0 ? 38u : 1u);
  }
}

// After a full queue, a long stretch of settings lets playback run dry before the last notes
// are read; they are started all the same: at the end of the text when they fit, and as soon
// as the queue is full again when they do not.
TEST(MusicTest, NotesQueuedAfterPlaybackRanDryStillSound) {
  struct Case {
    const char* name;
    std::string last_notes;
    std::vector<NoteEntry> queued_at_restart;
  };
  std::vector<NoteEntry> full_queue;
  for (int i = 0; i < 19; ++i) {
    full_queue.push_back(Tone(4, 18356));
    full_queue.push_back(Gap(1));
  }
  const std::vector<Case> cases = {
      {"two notes", "C C", {Tone(4, 18356), Gap(1), Tone(4, 18356), Gap(1)}},
      {"more notes than fit", std::string(40, 'C'), full_queue},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.time_limit_cycles = 60 * kTimerClockHz;
    Harness h(config);
    PlaybackWatch watch(h);
    const std::string text =
        "MS T255 L64 " + std::string(45, 'C') + std::string(10'000, '<') + c.last_notes;
    h.Run([&] {
      h.con.music.PlayMusic(text);
      LetTimePass(h, 1.0);
    });
    ASSERT_EQ(watch.starts.size(), 2u);
    EXPECT_EQ(watch.starts[1].queued, c.queued_at_restart);
    EXPECT_TRUE(h.con.music.queue().empty());
    EXPECT_FALSE(watch.timeline().back().sounding);
  }
}

TEST(MusicTest, TerminationSilencesAndDropsWhatIsQueued) {
  struct Case {
    const char* name;
    std::string text;
    bool fails;
  };
  const std::vector<Case> cases = {
      {"normal end", "MB T200 CDEFG", false},
      {"run-time error", "MB T200 CDE H", true},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.standard_output = HandleDevice::kFile;
    Harness h(config);
    PlaybackWatch watch(h);
    std::size_t blocks_during_run = 0;
    h.Run([&] {
      blocks_during_run = h.pc.machine.dos.blocks_allocated();
      h.con.music.PlayMusic(c.text);
      LetTimePass(h, 0.1);
    });
    const Machine& m = h.pc.machine;
    EXPECT_EQ(h.pc.host.standard_output.find("Illegal function call") != std::string::npos,
              c.fails);
    // What the text did before the failing command stays done.
    EXPECT_EQ(h.con.music.settings().tempo, 200);
    EXPECT_FALSE(m.timer.speaker_enabled());
    EXPECT_TRUE(h.con.music.queue().empty());
    EXPECT_FALSE(h.con.music.playback().running());
    EXPECT_EQ(m.vectors.Get(vectors::kTimer), kSystemTimerRoutine);
    EXPECT_EQ(m.timer.tick_period_cycles(), kStandardTickPeriodCycles);
    EXPECT_EQ(blocks_during_run, 1u);
    EXPECT_EQ(m.dos.blocks_allocated(), 0u);
    if (!c.fails) {
      // Cut off at the end of the run, long before its five notes were over.
      ASSERT_FALSE(watch.timeline().empty());
      EXPECT_FALSE(watch.timeline().back().sounding);
      EXPECT_EQ(watch.timeline().back().at_cycles, m.clock.now_cycles());
    } else {
      EXPECT_TRUE(watch.starts.empty());
    }
  }
}

TEST(MusicTest, NoRoomForTheQueueAtStartUpIsOutOfMemory) {
  MachineConfig config;
  config.standard_output = HandleDevice::kFile;
  config.free_memory_bytes = kQueueBlockBytes - 1;
  Harness h(config);
  bool ran = false;
  EXPECT_EQ(h.Run([&] { ran = true; }), (ExitStatus{0, true}));
  EXPECT_FALSE(ran);
  EXPECT_EQ(h.pc.host.standard_output.rfind("\r\nOut of memory in module FADE     at ", 0), 0u)
      << h.pc.host.standard_output;
  EXPECT_FALSE(h.con.music.queue_block());
  EXPECT_EQ(h.pc.machine.dos.blocks_allocated(), 0u);
  EXPECT_FALSE(h.pc.machine.timer.speaker_enabled());
}

}  // namespace
}  // namespace fade
