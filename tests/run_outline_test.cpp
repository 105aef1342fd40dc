/*
 * Checks the outline of a whole run and the texts used in links. OutlineRun takes run inputs and a
 * machine configuration and gives, when it succeeds, the cycle at which each scene starts, the key
 * time it used and the run's length. That outline is compared with IntroLength and with a run
 * whose key comes later. The Moment and TimeOfDay helpers turn cycles and times of day into text
 * and back.
 */
#include "host/run/run_outline.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "host/run/intro_length.h"
#include "host/run_options/run_options.h"
#include "machine/clock.h"

namespace fade::testing {
namespace {

// Every run here starts at the same time of day, 21:07:30.45 (hours, minutes, seconds,
// hundredths), so the runs differ only in their key times.
RunInputs Inputs(std::vector<std::uint64_t> key_at_cycles) {
  RunInputs inputs;
  inputs.time_of_day = TimeOfDay{21, 7, 30, 45};
  inputs.key_at_cycles = std::move(key_at_cycles);
  return inputs;
}

// A scene that was never reached fails the expectation and reads as cycle 0. The loops then go on
// and report every missing scene, not only the first.
std::uint64_t At(const RunOutline& outline, Scene scene) {
  const auto at = outline.scene_at_cycles[static_cast<std::size_t>(scene)];
  EXPECT_TRUE(at.has_value()) << "scene=" << SceneName(scene);
  return at.value_or(0);
}

TEST(RunOutline, FindsEveryScene_InOrder_WithTheRunsLength) {
  const auto outline = OutlineRun(Inputs({}), MachineConfig{});
  ASSERT_TRUE(outline);
  std::uint64_t before = 0;
  // Scenes must start strictly later in enum order, and the last one must start before the run
  // ends.
  for (std::size_t i = 0; i < kSceneCount; ++i) {
    const auto scene = static_cast<Scene>(i);
    const std::uint64_t at = At(*outline, scene);
    if (i > 0) {
      EXPECT_GT(at, before) << "scene=" << SceneName(scene);
    }
    before = at;
  }
  EXPECT_LT(before, outline->length_cycles);
  // The key pressed at the prompt's first poll: a whole run with it as its input is this run.
  ASSERT_TRUE(outline->key_at_cycles);
  EXPECT_GT(*outline->key_at_cycles, At(*outline, Scene::kKeyPrompt));
  RunValue keyed;
  keyed.inputs = Inputs({*outline->key_at_cycles});
  EXPECT_EQ(IntroLength(keyed, MachineConfig{}), outline->length_cycles);
}

// A later key moves what comes after the prompt by as much, and nothing before it.
TEST(RunOutline, ALaterKeyMovesTheScenesAfterThePrompt) {
  const auto at_once = OutlineRun(Inputs({}), MachineConfig{});
  ASSERT_TRUE(at_once && at_once->key_at_cycles);
  const std::uint64_t later = 3 * kTimerClockHz;
  const auto keyed = OutlineRun(Inputs({*at_once->key_at_cycles + later}), MachineConfig{});
  ASSERT_TRUE(keyed);
  for (std::size_t i = 0; i < kSceneCount; ++i) {
    const auto scene = static_cast<Scene>(i);
    // The comparison follows enum order: kDialogue and every scene after it move by the full 3 s,
    // and the scenes before it do not move.
    const std::uint64_t shift = scene >= Scene::kDialogue ? later : 0;
    EXPECT_EQ(At(*keyed, scene), At(*at_once, scene) + shift) << "scene=" << SceneName(scene);
  }
  EXPECT_EQ(keyed->length_cycles, at_once->length_cycles + later);
}

TEST(LinkTexts, MomentTextReadsBackToTheSameCycle) {
  // The values include one cycle, a second plus one cycle and the last cycle of a day. The text
  // must therefore carry fractions precisely enough to parse back exactly, while whole seconds
  // print bare, as "7" shows.
  for (const std::uint64_t cycles :
       {std::uint64_t{0}, std::uint64_t{1}, std::uint64_t{7} * kTimerClockHz + 1,
        std::uint64_t{8'357'531}, std::uint64_t{86'400} * kTimerClockHz - 1}) {
    EXPECT_EQ(ParseMoment(MomentText(cycles)), cycles) << "text=" << MomentText(cycles);
  }
  EXPECT_EQ(MomentText(7 * kTimerClockHz), "7");
}

TEST(LinkTexts, TimeOfDayTextReadsBack) {
  const TimeOfDay time{9, 5, 7, 3};
  EXPECT_EQ(TimeOfDayText(time), "09:05:07.03");
  const auto back = ParseTimeOfDay(TimeOfDayText(time));
  ASSERT_TRUE(back);
  EXPECT_EQ(TimeOfDayText(*back), "09:05:07.03");
}

TEST(LinkTexts, LinkMoments) {
  struct Case {
    std::string text;
    std::optional<double> seconds;
  };
  // Accepted forms are seconds, m:ss and h:mm:ss, with or without an npt: prefix and a fraction.
  // Refused are empty text, signs, exponents, a field of 60, empty fields, four fields, letters,
  // and 90,000 s, which is more than a day.
  const std::vector<Case> cases = {
      {"83", 83},
      {"83.5", 83.5},
      {"1:23", 83},
      {"1:23.5", 83.5},
      {"0:01:23", 83},
      {"npt:1:23", 83},
      {"01:02:03", 3723},
      {"0", 0},
      {"", std::nullopt},
      {"-1", std::nullopt},
      {"1:60", std::nullopt},
      {"1e2", std::nullopt},
      {"1:", std::nullopt},
      {":30", std::nullopt},
      {"1:2:3:4", std::nullopt},
      {"abc", std::nullopt},
      {"90000", std::nullopt},
      {"1:+3", std::nullopt},
  };
  for (const Case& c : cases) {
    const auto cycles = ParseLinkMoment(c.text);
    if (!c.seconds) {
      EXPECT_FALSE(cycles) << "text=" << c.text;
    } else {
      // The expected value comes from MomentCycles, so "83.5" must land on exactly the cycle that
      // MomentCycles gives for 83.5 seconds.
      EXPECT_EQ(cycles, MomentCycles(*c.seconds)) << "text=" << c.text;
    }
  }
}

}  // namespace
}  // namespace fade::testing
