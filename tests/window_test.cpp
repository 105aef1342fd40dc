/*
 * Tests that SDL scancodes combined with modifier states map, through PhysicalKeyFor and
 * StoredWord, to the character and scan-code word stored for each key, and that TranslateKey turns
 * those words into the expected poll bytes. A table-driven test covers named cases, including keys
 * that give no word. A second test sweeps every SDL scancode and compares each word's scan byte
 * with the key's set-1 make code.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/input.h"
#include "host/window/sdl_keys.h"

namespace fade {
namespace {

// One table row. A nullopt word means the key must give no word, and then its poll string is never
// checked.
struct KeyCase {
  const char* name;
  SDL_Scancode scancode;
  KeyModifiers modifiers;
  std::optional<KeyWord> word;
  std::string poll;  // what the key poll makes of it on an enhanced keyboard
};

// Single-flag modifier sets. Rows that need two flags spell out designated initializers inline,
// which leaves every unnamed flag at the type's default.
constexpr KeyModifiers kNone{};
constexpr KeyModifiers kShift{.shift = true};
constexpr KeyModifiers kCtrl{.ctrl = true};
constexpr KeyModifiers kAlt{.alt = true};
constexpr KeyModifiers kCapsLock{.caps_lock = true};
constexpr KeyModifiers kNumLock{.num_lock = true};

// Builds strings that contain NUL bytes, which a string literal would cut short at the first zero.
// For example, Bytes({0, 59}) is the two bytes 00h 3Bh, the poll expected for F1.
std::string Bytes(std::initializer_list<int> bytes) {
  std::string s;
  for (const int b : bytes) s += static_cast<char>(b);
  return s;
}

TEST(WindowKeysTest, PhysicalKeysWithModifiersGiveTheStoredWords) {
  const std::vector<KeyCase> cases = {
      {"a", SDL_SCANCODE_A, kNone, KeyWord{'a', 0x1E}, "a"},
      {"Shift-a", SDL_SCANCODE_A, kShift, KeyWord{'A', 0x1E}, "A"},
      {"Caps Lock a", SDL_SCANCODE_A, kCapsLock, KeyWord{'A', 0x1E}, "A"},
      {"Caps Lock Shift-a",
       SDL_SCANCODE_A,
       {.shift = true, .caps_lock = true},
       KeyWord{'a', 0x1E},
       "a"},
      {"Caps Lock 1", SDL_SCANCODE_1, kCapsLock, KeyWord{'1', 0x02}, "1"},
      {"Shift-2", SDL_SCANCODE_2, kShift, KeyWord{'@', 0x03}, "@"},
      {"Enter", SDL_SCANCODE_RETURN, kNone, KeyWord{13, 0x1C}, "\r"},
      {"keypad Enter", SDL_SCANCODE_KP_ENTER, kNone, KeyWord{13, 0xE0}, "\r"},
      {"Esc", SDL_SCANCODE_ESCAPE, kNone, KeyWord{27, 0x01}, "\x1b"},
      {"F1", SDL_SCANCODE_F1, kNone, KeyWord{0, 0x3B}, Bytes({0, 59})},
      {"Shift-F1", SDL_SCANCODE_F1, kShift, KeyWord{0, 0x54}, Bytes({0, 0x54})},
      {"F12", SDL_SCANCODE_F12, kNone, KeyWord{0, 0x86}, Bytes({0, 0x86})},
      {"keypad Up", SDL_SCANCODE_KP_8, kNone, KeyWord{0, 0x48}, Bytes({0, 72})},
      {"keypad 8 with Num Lock", SDL_SCANCODE_KP_8, kNumLock, KeyWord{'8', 0x48}, "8"},
      {"grey Up", SDL_SCANCODE_UP, kNone, KeyWord{0xE0, 0x48}, Bytes({0, 72})},
      {"grey Up with Num Lock", SDL_SCANCODE_UP, kNumLock, KeyWord{0xE0, 0x48}, Bytes({0, 72})},
      {"Ctrl-grey Up", SDL_SCANCODE_UP, kCtrl, KeyWord{0xE0, 0x8D}, ""},
      {"Ctrl-C", SDL_SCANCODE_C, kCtrl, KeyWord{3, 0x2E}, "\x03"},
      {"Ctrl-2", SDL_SCANCODE_2, kCtrl, KeyWord{0, 0x03}, Bytes({0, 3})},
      {"Ctrl-1", SDL_SCANCODE_1, kCtrl, std::nullopt, ""},
      {"Alt-x", SDL_SCANCODE_X, kAlt, KeyWord{0, 0x2D}, Bytes({0, 0x2D})},
      {"Alt wins over Ctrl",
       SDL_SCANCODE_X,
       {.ctrl = true, .alt = true},
       KeyWord{0, 0x2D},
       Bytes({0, 0x2D})},
      {"Alt-Backspace", SDL_SCANCODE_BACKSPACE, kAlt, KeyWord{0, 0x0E}, ""},
      {"Ctrl+Break", SDL_SCANCODE_PAUSE, kCtrl, KeyWord{0, 0}, ""},
      {"Pause alone", SDL_SCANCODE_PAUSE, kNone, std::nullopt, ""},
      {"Shift alone", SDL_SCANCODE_LSHIFT, kShift, std::nullopt, ""},
  };
  for (const KeyCase& c : cases) {
    SCOPED_TRACE(c.name);
    // A key can fail at either stage, with no physical key for the scancode or no stored word for
    // the key, and both count as no word.
    const auto key = PhysicalKeyFor(c.scancode, c.modifiers);
    const auto word = key ? StoredWord(*key) : std::nullopt;
    // ASSERT rather than EXPECT, so the test stops before the lines below dereference an empty
    // word.
    ASSERT_EQ(word.has_value(), c.word.has_value());
    if (!word) continue;
    EXPECT_EQ(word->character, c.word->character);
    EXPECT_EQ(word->scan, c.word->scan);
    // An empty expected string marks words the poll turns into nothing, such as Ctrl-grey Up or
    // Alt-Backspace.
    EXPECT_EQ(TranslateKey(*word, true), c.poll);
  }
}

TEST(WindowKeysTest, WordsCarryTheKeysOwnScanCode) {
  // Without modifiers a key's word holds its set-1 make code, except where the services
  // store another: E0h for the keypad's Enter and slash, 85h and 86h for F11 and F12.
  for (int code = 0; code < SDL_NUM_SCANCODES; ++code) {
    const auto scancode = static_cast<SDL_Scancode>(code);
    const std::uint16_t set1 = Set1ScanCode(scancode);
    const auto key = PhysicalKeyFor(scancode, kNone);
    const auto word = key ? StoredWord(*key) : std::nullopt;
    // Skips keys with no word and scancodes for which Set1ScanCode gives 0.
    if (!word || set1 == 0) continue;
    // The word keeps only the low byte of a two-byte code, so a code such as E048h is expected as
    // 48h.
    std::uint8_t expected = set1 & 0xFF;
    if (set1 == 0xE01C || set1 == 0xE035) expected = 0xE0;
    if (set1 == 0x57) expected = 0x85;
    if (set1 == 0x58) expected = 0x86;
    EXPECT_EQ(word->scan, expected) << "SDL scancode " << code;
  }
}

}  // namespace
}  // namespace fade
