/*
 * Tests the intro's driver: the glue steps of kScript, a whole RunIntro run on a SimulatedPc, and
 * the cost of the pauses. A key press is queued at a clock cycle before the run, so any wait for a
 * key is answered. StableScreens records the settled screens, and the scene-order test turns them
 * into one text label per distinct picture.
 */
#include "demo/driver.h"

#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "demo/pauses.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;
using testing::RowText;
using testing::ScreenIsBlank;
using testing::StableScreens;

constexpr KeyWord kSpaceKey{' ', 0x39};

// The title colour the simulated time of day (12:00:00.00) gives.
constexpr std::uint8_t kNoonTitleColour = 8;

// Runs the first after_step steps with one FadeModule passed to each. It then checks the display
// mode, the colour, the cursor at 1,1 and a blank screen.
TEST(DriverTest, StateAfterTheScriptsGlueSteps) {
  struct Case {
    std::size_t after_step;
    std::uint8_t display_mode;
    std::uint8_t colour;
  };
  const std::vector<Case> cases = {
      {1, 0x12, 15},
      {3, 0x12, kNoonTitleColour},
      {7, 0x12, 14},
      {9, 0x03, 7},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE("after step " + std::to_string(c.after_step));
    Harness h;
    h.pc.QueueKeyAt(0, kSpaceKey);
    h.Run([&] {
      FadeModule module;
      for (std::size_t step = 0; step < c.after_step; ++step) kScript[step].run(h.con, module);
      const ScreenState& state = h.con.screen.state();
      EXPECT_EQ(h.display().mode().number, c.display_mode);
      EXPECT_EQ(state.foreground, c.colour);
      EXPECT_EQ(state.cursor, (TextCell{1, 1}));
      EXPECT_TRUE(ScreenIsBlank(h.display()));
    });
  }
}

// Step index 8 must bump the display generation and leave an 80-by-25 grid with text attribute 7.
TEST(DriverTest, ModeElevenIsOnlyPassedThrough) {
  Harness h;
  h.pc.QueueKeyAt(0, kSpaceKey);
  std::vector<std::uint8_t> modes;
  h.Run([&] {
    FadeModule module;
    for (std::size_t step = 0; step < 8; ++step) kScript[step].run(h.con, module);
    const std::uint64_t before = h.display().generation();
    kScript[8].run(h.con, module);
    EXPECT_GT(h.display().generation(), before);
    EXPECT_EQ(h.display().columns(), 80);
    EXPECT_EQ(h.display().rows(), 25);
    EXPECT_EQ(h.con.screen.state().text_attribute, 7);
  });
}

// RunIntro must return ExitStatus{0, true} and print nothing. It must leave mode 0x03 with the
// 25-character motto starting at column 25 of row 19, the speaker off and the standard tick
// period.
TEST(DriverTest, WholeRunEndsWithTheMottoKeptAndNothingPrinted) {
  SimulatedPc pc;
  pc.QueueKeyAt(0, kSpaceKey);
  const ExitStatus status = RunIntro(pc.machine);
  EXPECT_EQ(status, (ExitStatus{0, true}));
  EXPECT_TRUE(pc.host.standard_output.empty());
  EXPECT_EQ(pc.machine.display.mode().number, 0x03);
  EXPECT_EQ(RowText(pc.machine.display, 19).substr(24, 25), "nuttin but de 3l33t in us");
  // Nothing of the intro is left sounding or installed.
  EXPECT_FALSE(pc.machine.timer.speaker_enabled());
  EXPECT_EQ(pc.machine.timer.tick_period_cycles(), kStandardTickPeriodCycles);
}

// Strips leading and trailing spaces; an all-space row gives "", which the label loop skips.
std::string Trim(const std::string& text) {
  const auto first = text.find_first_not_of(' ');
  if (first == std::string::npos) return "";
  return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TEST(DriverTest, WholeRunShowsTheScenesInOrder) {
  SimulatedPc pc;
  // The key is queued 20 seconds of timer clock into the run.
  pc.QueueKeyAt(20 * kTimerClockHz, kSpaceKey);
  StableScreens screens(pc.machine);
  RunIntro(pc.machine);

  // What each pause of the intro shows, with repeats of the same picture's text collapsed.
  std::vector<std::string> seen;
  for (const auto& shot : screens.NonBlank()) {
    std::string label;
    // Mode 0x13 shots are read over 25 rows and others over 30, with mode 0x03 cut at 25 by the
    // next line.
    for (int row = 1; row <= (shot.display_mode == 0x13 ? 25 : 30); ++row) {
      if (shot.display_mode == 0x03 && row > 25) break;
      if (shot.display_mode == 0x13 && row == 12) continue;  // the separator
      const std::string text = Trim(shot.Row(row));
      if (text.empty()) continue;
      if (!label.empty()) label += "|";
      // Dialogue lines carry their row: the same words come back on another row.
      if (shot.display_mode == 0x13) label += std::to_string(row) + ":";
      label += text;
    }
    // Blank screens and consecutive repeats are dropped, so a picture held over several pauses
    // counts once.
    if (label.empty() || (!seen.empty() && seen.back() == label)) continue;
    seen.push_back(label);
  }
  // The title's 92 frames read as 20 texts (blanks at the ends do not show): it grows,
  // crosses, and the second text shrinks.
  ASSERT_GE(seen.size(), 20u + 44u);
  EXPECT_EQ(seen[0], "V");
  EXPECT_EQ(seen[8], "Vortexa #6");
  EXPECT_EQ(seen[9], "innabar Demo");
  EXPECT_EQ(seen[19], "o");
  EXPECT_EQ(seen[20], "c");
  // The credit is typed, the prompt drawn under it; then the 44 lines; then the motto.
  const auto prompt =
      std::find(seen.begin(), seen.end(), "coded by Rex Dorn Glimmerax|[-Slam a key-]");
  ASSERT_NE(prompt, seen.end());
  // The 44 dialogue labels follow the prompt directly. The label after them is "n", and the last
  // label is the whole motto.
  const std::vector<std::string> dialogue(prompt + 1, prompt + 45);
  EXPECT_EQ(dialogue.front(), "1:REX DORN GLIMMERAX (the pimp):");
  EXPECT_EQ(dialogue[9], "13:DON'T YOU DARE TALK TO LAWNMoWERMAN");
  EXPECT_EQ(dialogue[42], "13:no you!");
  EXPECT_EQ(dialogue.back(), "10:no you!");
  EXPECT_EQ(*(prompt + 45), "n");
  EXPECT_EQ(seen.back(), "nuttin but de 3l33t in us");
}

// Two ShortPause calls cost exactly 2000 counting steps. TypeDelay sets typing_counter to 8001 on
// every call rather than adding to it.
TEST(DriverTest, PausesCountExactlyAndCostTheirSteps) {
  Harness h;
  const Duration step = h.pc.machine.costs.Of(Work::kCountingStep);
  h.Run([&] {
    FadeModule module;
    const std::uint64_t start = h.pc.machine.clock.now_cycles();
    ShortPause(h.con);
    ShortPause(h.con);
    const std::uint64_t after_short = h.pc.machine.clock.now_cycles();
    EXPECT_EQ(after_short - start, (step * 2000).whole_cycles());
    TypeDelay(h.con, module);
    EXPECT_EQ(module.typing_counter, 8001.0f);
    TypeDelay(h.con, module);
    EXPECT_EQ(module.typing_counter, 8001.0f);
  });
}

}  // namespace
}  // namespace fade
