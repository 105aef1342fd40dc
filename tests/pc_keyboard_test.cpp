#include "machine/pc_keyboard.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <vector>

namespace fade {
namespace {

// Key words as the keyboard services return them: scan code high, character low.
std::optional<KeyWord> W(std::uint16_t word) {
  return KeyWord{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

TEST(PcKeyboardTest, LockKeysSwapOnlyTheirOwnKindOfKey) {
  struct Case {
    const char* name;
    std::uint16_t set1;
    KeyModifiers modifiers;
    std::optional<KeyWord> word;
  };
  const std::vector<Case> cases = {
      {"keypad 8, Num Lock and Shift", 0x48, {.shift = true, .num_lock = true}, W(0x4800)},
      {"keypad 8, Caps Lock", 0x48, {.caps_lock = true}, W(0x4800)},
      {"keypad *, Num Lock", 0x37, {.num_lock = true}, W(0x372A)},
      {"q, Num Lock", 0x10, {.num_lock = true}, W(0x1071)},
      {"q, Caps Lock with Ctrl", 0x10, {.ctrl = true, .caps_lock = true}, W(0x1011)},
      {"Alt with a keypad digit", 0x48, {.alt = true}, std::nullopt},
      {"grey Home, Num Lock and Shift", 0xE047, {.shift = true, .num_lock = true}, W(0x47E0)},
      {"code 0", 0x00, {}, std::nullopt},
      {"a code between keys", 0x54, {}, std::nullopt},
      {"an E0 code of no key", 0xE02A, {}, std::nullopt},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    EXPECT_EQ(PcKeyWord(c.set1, c.modifiers), c.word);
  }
}

TEST(PcKeyboardTest, ACharacterTypedByTwoKeysIsTheMainBlocksKey) {
  struct Case {
    char character;
    std::uint16_t set1;
  };
  // The keypad and the 102nd key type these too.
  const std::vector<Case> cases = {
      {'7', 0x08}, {'0', 0x0B}, {'*', 0x09},  {'-', 0x0C}, {'+', 0x0D},
      {'.', 0x34}, {'/', 0x35}, {'\\', 0x2B}, {'|', 0x2B},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(Set1OfPrintable(static_cast<std::uint8_t>(c.character)), c.set1)
        << "character " << c.character;
  }
  for (const std::uint8_t code : {0x00, 0x0D, 0x1B, 0x7F, 0x80, 0xE0}) {
    EXPECT_EQ(Set1OfPrintable(code), 0) << "code " << int{code};
  }
}

// Pause stops the machine until the next key, which is used up by going on; with Ctrl it is
// Break, which stores the Ctrl-Break word as before.
TEST(PcKeyboardTest, PauseWaitsForTheNextKeyAndStoresNothing) {
  Keyboard keyboard(0xFC, true);
  EXPECT_FALSE(keyboard.Press(PhysicalKey{kPauseSet1, {}}));
  EXPECT_TRUE(keyboard.paused());
  EXPECT_FALSE(keyboard.Press(PhysicalKey{Set1OfPrintable('x'), {}}));
  EXPECT_FALSE(keyboard.paused());
  EXPECT_EQ(keyboard.pending(), 0u);
  EXPECT_TRUE(keyboard.Press(PhysicalKey{Set1OfPrintable('y'), {}}));
  EXPECT_EQ(keyboard.Read(true), (KeyWord{'y', 0x15}));

  EXPECT_TRUE(keyboard.Press(PhysicalKey{kPauseSet1, {.ctrl = true}}));
  EXPECT_FALSE(keyboard.paused());
  EXPECT_EQ(keyboard.Read(true), kCtrlBreakWord);
}

}  // namespace
}  // namespace fade
