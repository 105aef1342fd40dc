#include "demo/driver.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/pauses.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;
using testing::RowText;
using testing::ScreenIsBlank;

constexpr KeyWord kSpaceKey{' ', 0x39};

// The title colour the simulated time of day (12:00:00.00) gives.
constexpr std::uint8_t kNoonTitleColour = 8;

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
