/*
 * Checks the console's input on a Harness against fixed vectors and timings. These cover timer
 * seconds and the 24-bit random generator, rounding and flooring with overflow, and key words
 * becoming the strings PollKey returns. They also cover the reading order of the key buffer across
 * machine models, where an empty poll leaves the clock, and redirected standard input. Most cases
 * run inside Harness::Run, so the program lifecycle is active.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;

// Builds the string byte by byte, so a 0 byte, as extended keys start with, stays in the string.
std::string Bytes(std::initializer_list<int> codes) {
  std::string s;
  for (const int c : codes) s += static_cast<char>(c);
  return s;
}

TEST(NumbersTest, TimeOfDayAndGeneratorVectors) {
  struct Case {
    const char* name;
    TimeOfDay time;
    float seconds;
    bool draw_before_seed;  // one RandomFraction before Randomize: its low byte stays
    std::uint32_t seeded_state;
    std::uint32_t next_numerator;
    double floor_of_fifteen;
  };
  // Noon is 12 × 3600 = 43200 seconds. The last hundredth, 86399.99, becomes the nearest float,
  // 86399.9921875.
  const std::vector<Case> cases = {
      {"midnight", {0, 0, 0, 0}, 0.0f, false, 0, 12'820'163, 11},
      {"noon", {12, 0, 0, 0}, 43'200.0f, false, 0x58E500, 9'236'419, 8},
      {"low byte kept",
       {0, 0, 0, 0},
       0.0f,
       true,
       0xC3,
       (0xC3u * 0xFD43FDu + 0xC39EC3u) & 0xFFFFFF,
       -1},
      {"last hundredth", {23, 59, 59, 99}, 86'399.9921875f, false, 0, 0, -1},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Harness h;
    h.pc.host.time_of_day = c.time;
    Input& input = h.con.input;
    const float seconds = input.TimerSeconds();
    EXPECT_EQ(seconds, c.seconds);
    // A case with next_numerator 0 checks only the seconds.
    if (c.next_numerator == 0) continue;
    if (c.draw_before_seed) {
      // A draw before seeding moves the state to 0xB49EC3. The case expects Randomize to keep its
      // low byte 0xC3, which the case's formula then steps once.
      EXPECT_EQ(input.RandomFraction(), 11'837'123.0f / 16'777'216.0f);
      EXPECT_EQ(input.random_state(), 0xB49EC3u);
    }
    input.Randomize(static_cast<double>(seconds));
    EXPECT_EQ(input.random_state(), c.seeded_state);
    const float fraction = input.RandomFraction();
    // A fraction is the 24-bit state over 2^24 = 16777216.
    EXPECT_EQ(fraction, static_cast<float>(c.next_numerator) / 16'777'216.0f);
    if (c.floor_of_fifteen >= 0) {
      // Midnight: 12820163 / 16777216 × 15 ≈ 11.46, floored to 11. Noon: 9236419 / 16777216 × 15 ≈
      // 8.26, floored to 8.
      EXPECT_EQ(FloorToInt(static_cast<double>(fraction) * 15.0), c.floor_of_fifteen);
    }
  }
}

TEST(NumbersTest, RoundToIntTakesHalvesToEvenAndOverflowsOutsideSixteenBits) {
  struct Case {
    double x;
    int expected;  // or -99999 for error 6
  };
  // Halves go to the even neighbour: 15.5 and 16.5 both give 16, and -2.5 gives -2. Any result
  // outside -32768 to 32767 raises overflow. So -32768.5 passes, rounding to -32768, while 32767.5
  // rounds to 32768 and fails.
  for (const Case& c : std::vector<Case>{{16.5, 16},
                                         {15.5, 16},
                                         {14.5, 14},
                                         {14.0, 14},
                                         {-2.5, -2},
                                         {0.5, 0},
                                         {20.5, 20},
                                         {-32768.5, -32768},
                                         {32767.4, 32767},
                                         {32767.5, -99999},
                                         {-32769.0, -99999},
                                         {1e9, -99999}}) {
    if (c.expected == -99999) {
      try {
        RoundToInt(c.x);
        ADD_FAILURE() << "no error for " << c.x;
      } catch (const RunTimeError& e) {
        EXPECT_EQ(e.number, kOverflow) << c.x;
      }
    } else {
      EXPECT_EQ(RoundToInt(c.x), c.expected) << c.x;
    }
  }
  // Flooring goes toward minus infinity, and the result compares as a double.
  EXPECT_EQ(FloorToInt(-0.5), -1.0);
  EXPECT_EQ(FloorToInt(14.999), 14.0);
}

TEST(PollKeyTest, KeyWordsTranslate) {
  struct Case {
    const char* name;
    KeyWord key;
    bool enhanced;
    std::string expected;
  };
  const std::vector<Case> cases = {
      {"a", {'a', 0x1E}, true, "a"},
      {"Enter", {13, 0x1C}, true, Bytes({13})},
      {"Esc", {27, 0x01}, true, Bytes({27})},
      {"Ctrl-C", {3, 0x2E}, true, Bytes({3})},
      {"F1", {0, 0x3B}, true, Bytes({0, 59})},
      {"Up", {0, 0x48}, true, Bytes({0, 72})},
      {"grey Up", {0xE0, 0x48}, true, Bytes({0, 72})},
      {"F0h with a recognised code", {0xF0, 0x85}, true, Bytes({0, 0x85})},
      {"F12", {0, 0x86}, true, Bytes({0, 0x86})},
      {"Ctrl-2", {0, 0x03}, true, Bytes({0, 3})},
      {"Alt-Backspace", {0, 0x0E}, true, ""},
      {"keypad centre", {0, 0x4C}, true, ""},
      {"Alt-Esc", {0, 0x01}, true, ""},
      {"Ctrl-Up (enhanced only)", {0, 0x8D}, true, ""},
      {"E0h with no scan code", {0xE0, 0}, true, ""},
      {"253", {253, 0}, true, ""},
      {"E0h without the enhanced flag is a character", {0xE0, 0x48}, false, Bytes({0xE0})},
      {"F0h without the enhanced flag is a character", {0xF0, 0x20}, false, Bytes({0xF0})},
  };
  for (const Case& c : cases) {
    // Extended keys come back as a 0 byte then the scan code. The E0h and F0h prefixes become 0
    // only with the enhanced flag. A key with no translation gives an empty string.
    EXPECT_EQ(TranslateKey(c.key, c.enhanced), c.expected) << c.name;
  }
}

TEST(PollKeyTest, BufferIsReadInOrderSkippingCtrlBreakAndDroppedKeys) {
  struct Case {
    const char* name;
    std::uint8_t model;
    bool enhanced_keyboard;
    std::vector<KeyWord> typed;
    std::vector<std::string> polls;
  };
  const std::vector<Case> cases = {
      {"two keys in order", 0xFC, true, {{'x', 0x2D}, {'y', 0x15}}, {"x", "y", ""}},
      {"Ctrl-Break then b", 0xFC, true, {kCtrlBreakWord, {'b', 0x30}}, {"b", ""}},
      {"Alt-Backspace then a", 0xFC, true, {{0, 0x0E}, {'a', 0x1E}}, {"", "a"}},
      {"253 then a", 0xFC, true, {{253, 0}, {'a', 0x1E}}, {"", "a"}},
      {"grey Up, enhanced", 0xFC, true, {{0xE0, 0x48}}, {Bytes({0, 72})}},
      // Without the enhanced services the standard ones show grey keys as their plain
      // counterparts and pass over keys only an enhanced keyboard makes.
      {"grey Up, model FFh", 0xFF, true, {{0xE0, 0x48}}, {Bytes({0, 72})}},
      {"F11 on a model FDh", 0xFD, true, {{0, 0x85}, {'q', 0x10}}, {"q", ""}},
      {"no enhanced keyboard", 0xFC, false, {{0xF0, 0x1A}, {'z', 0x2C}}, {"z"}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    MachineConfig config;
    config.model_byte = c.model;
    config.enhanced_keyboard = c.enhanced_keyboard;
    // The model byte and the keyboard flag decide which keyboard services the console reads
    // through.
    Harness h(config);
    h.Run([&] {
      for (const KeyWord& key : c.typed) h.pc.machine.keyboard.Push(key);
      // Ctrl-Break is passed over within a poll, but an untranslatable or dropped key uses up a
      // poll that returns empty.
      for (const std::string& expected : c.polls) EXPECT_EQ(h.con.input.PollKey(), expected);
    });
  }
}

// An empty poll does not wait for a key: it stands for the polls its caller makes at once
// after it, up to the machine's next event, before which nothing can arrive. It returns just
// short of that event, so a key that comes with it is found by the next poll.
TEST(PollKeyTest, NoKeyReturnsEmptyJustShortOfTheNextEvent) {
  Harness h;
  h.Run([&] {
    const Duration poll = h.pc.machine.costs.Of(Work::kPollKey);
    const std::uint64_t before = h.pc.machine.clock.now_cycles();
    for (int i = 0; i < 3; ++i) {
      EXPECT_EQ(h.con.input.PollKey(), "");
      // After each empty poll, not one more poll fits before the next event: the clock already
      // stands just short of it.
      EXPECT_EQ(h.pc.machine.clock.ChargesBeforeNextEvent(poll), 0u) << "poll " << i;
    }
    EXPECT_TRUE(h.pc.machine.keyboard.waiting_for_key());
    // Three polls pass at most the refreshes between them.
    const std::uint64_t refresh_cycles = kTimerClockHz / 60 + 1;
    // kTimerClockHz / 60 + 1 is one refresh period in cycles, rounded up.
    EXPECT_LE(h.pc.machine.clock.now_cycles() - before, 3 * refresh_cycles);
    // A key one cycle ahead is the next event, so the very next poll must find it within one
    // poll's cost.
    const std::uint64_t key_at = h.pc.machine.clock.now_cycles() + 1;
    h.pc.QueueKeyAt(key_at, KeyWord{'k', 0x25});
    EXPECT_EQ(h.con.input.PollKey(), "k");
    EXPECT_LT(h.pc.machine.clock.now_cycles(), key_at + poll.whole_cycles() + 1);
  });
}

TEST(PollKeyTest, RedirectedInputIsReadOneBytePerPollAndItsEndEndsTheProgram) {
  MachineConfig config;
  // With standard input from a file, PollKey reads the host's input bytes instead of the keyboard.
  config.standard_input = HandleDevice::kFile;
  Harness h(config);
  h.pc.host.standard_input = "xy";
  std::vector<std::string> polls;
  bool returned_after_end = false;
  // lifecycle.Run is called directly, without Harness::Run's EndProgram, so only the end of input
  // can finish the program.
  const ExitStatus status = h.con.lifecycle.Run([&] {
    h.pc.machine.keyboard.Push(KeyWord{'k', 0x25});  // the keyboard is not read
    for (int i = 0; i < 3; ++i) polls.push_back(h.con.input.PollKey());
    returned_after_end = true;
  });
  EXPECT_EQ(status, (ExitStatus{0, true}));
  // Two bytes give two polls. The third poll meets the end of input and ends the program with code
  // 0.
  EXPECT_EQ(polls, (std::vector<std::string>{"x", "y"}));
  EXPECT_FALSE(returned_after_end);
  EXPECT_TRUE(h.pc.host.standard_output.empty());
}

}  // namespace
}  // namespace fade
