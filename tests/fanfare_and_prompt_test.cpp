#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/driver.h"
#include "demo/scenes.h"
#include "harness.h"

namespace fade {
namespace {

using testing::CellAt;
using testing::Harness;
using testing::RowText;

constexpr std::size_t kFanfareStep = 3;
constexpr std::size_t kCreditStep = 4;
constexpr std::size_t kPromptStep = 5;

// What the prompt costs when its first poll finds a key: one cursor move, 14 characters and
// one poll, in whole cycles (the clock may add one from a fraction carried in).
double PromptWithOnePoll(const Machine& m) {
  return static_cast<double>(Duration{m.costs.Of(Work::kLocateCursor).fixed +
                                      m.costs.Of(Work::kGraphicsCharacter).fixed * 14 +
                                      m.costs.Of(Work::kPollKey).fixed}
                                 .whole_cycles());
}

TEST(KeyPromptTest, DrawsTheMulticolouredPromptUnderTheCredit) {
  Harness h;
  h.pc.machine.keyboard.Push(KeyWord{' ', 0x39});
  // Colours of columns 33 to 46: yellow, light magenta, magenta, grey x 8, magenta, ...
  const std::vector<std::uint8_t> colours = {14, 13, 5, 8, 8, 8, 8, 8, 8, 8, 8, 5, 13, 14};
  h.Run([&] {
    h.con.screen.SetScreenMode(12);
    KeyPrompt(h.con);
    EXPECT_EQ(RowText(h.display(), 2).substr(32, 14), "[-Slam a key-]");
    for (std::size_t i = 0; i < colours.size(); ++i) {
      EXPECT_EQ(CellAt(h.display(), 2, static_cast<int>(33 + i)).attribute, colours[i])
          << "column " << 33 + i;
    }
    EXPECT_EQ(h.con.screen.state().cursor, (TextCell{2, 47}));
    EXPECT_EQ(h.con.screen.state().foreground, 14);
  });
}

TEST(KeyPromptTest, FirstKeyThatPollsNonEmptyEndsTheWait) {
  constexpr std::uint64_t kLater = kTimerClockHz / 2;
  struct Case {
    const char* name;
    std::vector<KeyWord> pending;  // in the buffer before the prompt
    std::uint64_t arrives_later;   // 0: no key arrives during the wait
    std::size_t left_in_buffer;
  };
  const std::vector<Case> cases = {
      {"an ordinary key", {{'x', 0x2D}, {'y', 0x15}}, 0, 1},
      {"an extended key (F1)", {{0, 0x3B}}, 0, 0},
      {"a dropped key, then an ordinary one", {{0, 0x01}}, kLater, 0},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    Machine& m = h.pc.machine;
    std::uint64_t started = 0;
    std::uint64_t ended = 0;
    h.Run([&] {
      h.con.screen.SetScreenMode(12);
      for (const KeyWord& key : c.pending) m.keyboard.Push(key);
      started = m.clock.now_cycles();
      if (c.arrives_later) h.pc.QueueKeyAt(started + c.arrives_later, KeyWord{'z', 0x2C});
      KeyPrompt(h.con);
      ended = m.clock.now_cycles();
    });
    if (c.arrives_later) {
      const std::uint64_t poll = m.costs.Of(Work::kPollKey).whole_cycles();
      EXPECT_GE(ended, started + c.arrives_later);
      EXPECT_LE(ended, started + c.arrives_later + poll + 1);
    } else {
      EXPECT_NEAR(static_cast<double>(ended - started), PromptWithOnePoll(m), 1.0);
    }
    EXPECT_EQ(m.keyboard.pending(), c.left_in_buffer);
  }
}

TEST(FanfareAndPromptTest, WholeScriptWithAKeyPressedDuringTheTitle) {
  constexpr std::uint64_t kKeyAt = kTimerClockHz / 4;
  Harness h;
  Machine& m = h.pc.machine;
  h.pc.QueueKeyAt(kKeyAt, KeyWord{' ', 0x39});
  std::vector<std::uint64_t> step_ends;
  bool sounding_after_fanfare = false;
  bool sounding_after_credit = true;
  std::uint64_t prompt_started = 0;
  const ExitStatus status = h.Run([&] {
    FadeModule module;
    for (std::size_t step = 0; step < kScript.size(); ++step) {
      if (step == kPromptStep) prompt_started = m.clock.now_cycles();
      kScript[step].run(h.con, module);
      step_ends.push_back(m.clock.now_cycles());
      if (step == kFanfareStep) sounding_after_fanfare = m.timer.speaker_enabled();
      if (step == kCreditStep) sounding_after_credit = m.timer.speaker_enabled();
    }
  });

  EXPECT_EQ(status, (ExitStatus{0, true}));
  ASSERT_GE(step_ends.size(), kPromptStep + 1);
  // The key came while the title scrolled.
  EXPECT_LT(step_ends[0], kKeyAt);
  EXPECT_GT(step_ends[1], kKeyAt);
  // The fanfare's tail sounds into the credit and is over before the credit is.
  EXPECT_TRUE(sounding_after_fanfare);
  EXPECT_FALSE(sounding_after_credit);
  // The prompt's first poll ended the wait.
  EXPECT_NEAR(static_cast<double>(step_ends[kPromptStep] - prompt_started), PromptWithOnePoll(m),
              1.0);

  EXPECT_EQ(m.display.mode().number, 0x03);
  EXPECT_EQ(RowText(m.display, 19).substr(24, 25), "nuttin but de 3l33t in us");
  EXPECT_TRUE(h.pc.host.standard_output.empty());
  EXPECT_FALSE(m.timer.speaker_enabled());
}

}  // namespace
}  // namespace fade
