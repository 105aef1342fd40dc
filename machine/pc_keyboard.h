#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <optional>

#include "machine/keyboard.h"

namespace fade {

// What a lock key does to a key's unmodified word.
enum class PcKeyKind : std::uint8_t {
  kPlain,
  kLetter,  // Caps Lock swaps the normal and the shifted word
  kKeypad,  // Num Lock swaps them
};

// The Print Screen key's set-1 make code.
inline constexpr std::uint16_t kPrintScreenSet1 = 0xE037;
// The Pause key's code here (set 1 sends it as E1 1D 45; with Ctrl it is Break, E0 46).
inline constexpr std::uint16_t kPauseSet1 = 0xE046;
// The space bar's set-1 make code: the key a run's inputs press at their moments.
inline constexpr std::uint16_t kSpaceBarSet1 = 0x39;

// A key word written as the keyboard services return it: scan code high, character low.
inline constexpr std::uint16_t kNoKeyWord = 0xFFFF;

// One physical key: its set-1 make code (E0-prefixed keys with E0h in the high byte) and the
// words stored for it with no modifier, Shift, Ctrl and Alt (kNoKeyWord: none is stored).
struct PcKey {
  std::uint16_t set1 = 0;
  PcKeyKind kind = PcKeyKind::kPlain;
  std::uint16_t normal = kNoKeyWord;
  std::uint16_t shift = kNoKeyWord;
  std::uint16_t ctrl = kNoKeyWord;
  std::uint16_t alt = kNoKeyWord;
};

namespace pc_keyboard_detail {
constexpr std::uint16_t N = kNoKeyWord;
constexpr PcKeyKind P = PcKeyKind::kPlain;
constexpr PcKeyKind L = PcKeyKind::kLetter;
constexpr PcKeyKind K = PcKeyKind::kKeypad;
}  // namespace pc_keyboard_detail

// The US enhanced keyboard as the PC keyboard services report it, in make-code order. Grey
// keys of the enhanced keyboard store E0h as their character; the keypad's Enter and slash
// store E0h as their scan code.
inline constexpr auto kPcKeys = [] {
  using namespace pc_keyboard_detail;
  return std::to_array<PcKey>({
      {0x01, P, 0x011B, 0x011B, 0x011B, 0x0100},  // Esc
      {0x02, P, 0x0231, 0x0221, N, 0x7800},       // 1
      {0x03, P, 0x0332, 0x0340, 0x0300, 0x7900},  // 2
      {0x04, P, 0x0433, 0x0423, N, 0x7A00},
      {0x05, P, 0x0534, 0x0524, N, 0x7B00},
      {0x06, P, 0x0635, 0x0625, N, 0x7C00},
      {0x07, P, 0x0736, 0x075E, 0x071E, 0x7D00},
      {0x08, P, 0x0837, 0x0826, N, 0x7E00},
      {0x09, P, 0x0938, 0x092A, N, 0x7F00},
      {0x0A, P, 0x0A39, 0x0A28, N, 0x8000},
      {0x0B, P, 0x0B30, 0x0B29, N, 0x8100},       // 0
      {0x0C, P, 0x0C2D, 0x0C5F, 0x0C1F, 0x8200},  // -
      {0x0D, P, 0x0D3D, 0x0D2B, N, 0x8300},       // =
      {0x0E, P, 0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
      {0x0F, P, 0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
      {0x10, L, 0x1071, 0x1051, 0x1011, 0x1000},  // Q
      {0x11, L, 0x1177, 0x1157, 0x1117, 0x1100},
      {0x12, L, 0x1265, 0x1245, 0x1205, 0x1200},
      {0x13, L, 0x1372, 0x1352, 0x1312, 0x1300},
      {0x14, L, 0x1474, 0x1454, 0x1414, 0x1400},
      {0x15, L, 0x1579, 0x1559, 0x1519, 0x1500},
      {0x16, L, 0x1675, 0x1655, 0x1615, 0x1600},
      {0x17, L, 0x1769, 0x1749, 0x1709, 0x1700},
      {0x18, L, 0x186F, 0x184F, 0x180F, 0x1800},
      {0x19, L, 0x1970, 0x1950, 0x1910, 0x1900},  // P
      {0x1A, P, 0x1A5B, 0x1A7B, 0x1A1B, 0x1A00},  // [
      {0x1B, P, 0x1B5D, 0x1B7D, 0x1B1D, 0x1B00},  // ]
      {0x1C, P, 0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
      {0x1E, L, 0x1E61, 0x1E41, 0x1E01, 0x1E00},  // A
      {0x1F, L, 0x1F73, 0x1F53, 0x1F13, 0x1F00},
      {0x20, L, 0x2064, 0x2044, 0x2004, 0x2000},
      {0x21, L, 0x2166, 0x2146, 0x2106, 0x2100},
      {0x22, L, 0x2267, 0x2247, 0x2207, 0x2200},
      {0x23, L, 0x2368, 0x2348, 0x2308, 0x2300},
      {0x24, L, 0x246A, 0x244A, 0x240A, 0x2400},
      {0x25, L, 0x256B, 0x254B, 0x250B, 0x2500},
      {0x26, L, 0x266C, 0x264C, 0x260C, 0x2600},  // L
      {0x27, P, 0x273B, 0x273A, N, 0x2700},       // ;
      {0x28, P, 0x2827, 0x2822, N, 0x2800},       // '
      {0x29, P, 0x2960, 0x297E, N, 0x2900},       // `
      {0x2B, P, 0x2B5C, 0x2B7C, 0x2B1C, 0x2B00},  // backslash
      {0x2C, L, 0x2C7A, 0x2C5A, 0x2C1A, 0x2C00},  // Z
      {0x2D, L, 0x2D78, 0x2D58, 0x2D18, 0x2D00},
      {0x2E, L, 0x2E63, 0x2E43, 0x2E03, 0x2E00},
      {0x2F, L, 0x2F76, 0x2F56, 0x2F16, 0x2F00},
      {0x30, L, 0x3062, 0x3042, 0x3002, 0x3000},
      {0x31, L, 0x316E, 0x314E, 0x310E, 0x3100},
      {0x32, L, 0x326D, 0x324D, 0x320D, 0x3200},           // M
      {0x33, P, 0x332C, 0x333C, N, 0x3300},                // ,
      {0x34, P, 0x342E, 0x343E, N, 0x3400},                // .
      {0x35, P, 0x352F, 0x353F, N, 0x3500},                // /
      {0x37, P, 0x372A, 0x372A, 0x9600, 0x3700},           // keypad *
      {kSpaceBarSet1, P, 0x3920, 0x3920, 0x3920, 0x3920},  // space
      {0x3B, P, 0x3B00, 0x5400, 0x5E00, 0x6800},           // F1
      {0x3C, P, 0x3C00, 0x5500, 0x5F00, 0x6900},
      {0x3D, P, 0x3D00, 0x5600, 0x6000, 0x6A00},
      {0x3E, P, 0x3E00, 0x5700, 0x6100, 0x6B00},
      {0x3F, P, 0x3F00, 0x5800, 0x6200, 0x6C00},
      {0x40, P, 0x4000, 0x5900, 0x6300, 0x6D00},
      {0x41, P, 0x4100, 0x5A00, 0x6400, 0x6E00},
      {0x42, P, 0x4200, 0x5B00, 0x6500, 0x6F00},
      {0x43, P, 0x4300, 0x5C00, 0x6600, 0x7000},
      {0x44, P, 0x4400, 0x5D00, 0x6700, 0x7100},  // F10
      // Ctrl with Scroll Lock is Break on keyboards without a Pause key.
      {0x46, P, N, N, 0x0000, N},
      // Alt with the keypad's digits composes a character code: no word of its own.
      {0x47, K, 0x4700, 0x4737, 0x7700, N},         // keypad 7
      {0x48, K, 0x4800, 0x4838, 0x8D00, N},         // keypad 8
      {0x49, K, 0x4900, 0x4939, 0x8400, N},         // keypad 9
      {0x4A, P, 0x4A2D, 0x4A2D, 0x8E00, 0x4A00},    // keypad -
      {0x4B, K, 0x4B00, 0x4B34, 0x7300, N},         // keypad 4
      {0x4C, K, 0x4C00, 0x4C35, 0x8F00, N},         // keypad 5
      {0x4D, K, 0x4D00, 0x4D36, 0x7400, N},         // keypad 6
      {0x4E, P, 0x4E2B, 0x4E2B, 0x9000, 0x4E00},    // keypad +
      {0x4F, K, 0x4F00, 0x4F31, 0x7500, N},         // keypad 1
      {0x50, K, 0x5000, 0x5032, 0x9100, N},         // keypad 2
      {0x51, K, 0x5100, 0x5133, 0x7600, N},         // keypad 3
      {0x52, K, 0x5200, 0x5230, 0x9200, N},         // keypad 0
      {0x53, K, 0x5300, 0x532E, 0x9300, N},         // keypad .
      {0x56, P, 0x565C, 0x567C, N, N},              // the 102nd key, beside left Shift
      {0x57, P, 0x8500, 0x8700, 0x8900, 0x8B00},    // F11
      {0x58, P, 0x8600, 0x8800, 0x8A00, 0x8C00},    // F12
      {0xE01C, P, 0xE00D, 0xE00D, 0xE00A, 0xA600},  // keypad Enter
      {0xE035, P, 0xE02F, 0xE02F, 0x9500, 0xA400},  // keypad /
      {0xE037, P, N, N, 0x7200, N},                 // Print Screen
      // Ctrl with Pause is Break: the services store the Ctrl-Break word.
      {kPauseSet1, P, N, N, 0x0000, N},
      {0xE047, P, 0x47E0, 0x47E0, 0x77E0, 0x9700},  // Home
      {0xE048, P, 0x48E0, 0x48E0, 0x8DE0, 0x9800},  // Up
      {0xE049, P, 0x49E0, 0x49E0, 0x84E0, 0x9900},  // Page Up
      {0xE04B, P, 0x4BE0, 0x4BE0, 0x73E0, 0x9B00},  // Left
      {0xE04D, P, 0x4DE0, 0x4DE0, 0x74E0, 0x9D00},  // Right
      {0xE04F, P, 0x4FE0, 0x4FE0, 0x75E0, 0x9F00},  // End
      {0xE050, P, 0x50E0, 0x50E0, 0x91E0, 0xA000},  // Down
      {0xE051, P, 0x51E0, 0x51E0, 0x76E0, 0xA100},  // Page Down
      {0xE052, P, 0x52E0, 0x52E0, 0x92E0, 0xA200},  // Insert
      {0xE053, P, 0x53E0, 0x53E0, 0x93E0, 0xA300},  // Delete
  });
}();

// Looking a key up by halving needs each code once, in ascending order.
// (The classic algorithms rather than std::ranges: the web build's standard library lacks those.)
static_assert(std::adjacent_find(kPcKeys.begin(), kPcKeys.end(),
                                 [](const PcKey& a, const PcKey& b) { return a.set1 >= b.set1; }) ==
              kPcKeys.end());

// The key with this set-1 make code; nothing for a code of no key. (A copy rather than a
// pointer: GCC's sanitizer builds refuse to compare a table's address in constant expressions.)
constexpr std::optional<PcKey> FindPcKey(std::uint16_t set1) {
  const auto key =
      std::lower_bound(kPcKeys.begin(), kPcKeys.end(), set1,
                       [](const PcKey& k, std::uint16_t code) { return k.set1 < code; });
  if (key == kPcKeys.end() || key->set1 != set1) return std::nullopt;
  return *key;
}

// The word the keyboard services store for a key with the modifiers held; nothing for a key
// or combination that stores no word. Alt takes precedence over Ctrl, Ctrl over Shift, as in
// the keyboard services.
constexpr std::optional<KeyWord> PcKeyWord(std::uint16_t set1, KeyModifiers modifiers) {
  const std::optional<PcKey> key = FindPcKey(set1);
  if (!key) return std::nullopt;
  std::uint16_t word = kNoKeyWord;
  if (modifiers.alt) {
    word = key->alt;
  } else if (modifiers.ctrl) {
    word = key->ctrl;
  } else {
    bool shifted = modifiers.shift;
    if (key->kind == PcKeyKind::kLetter && modifiers.caps_lock) shifted = !shifted;
    if (key->kind == PcKeyKind::kKeypad && modifiers.num_lock) shifted = !shifted;
    word = shifted ? key->shift : key->normal;
  }
  if (word == kNoKeyWord) return std::nullopt;
  return KeyWord{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

// For each printable ASCII character, the key that types it with or without Shift. Where the
// keypad or the 102nd key types it too, the main block's key (the lowest code) is the one.
inline constexpr std::array<std::uint16_t, 128> kSet1OfPrintable = [] {
  std::array<std::uint16_t, 128> set1{};
  for (const PcKey& key : kPcKeys) {
    for (const std::uint16_t word : {key.normal, key.shift}) {
      const std::uint8_t character = word & 0xFF;
      if (word == kNoKeyWord || character < 0x20 || character > 0x7E) continue;
      if (set1[character] == 0) set1[character] = key.set1;
    }
  }
  return set1;
}();

// The set-1 make code of the key that types a printable ASCII character; 0 for other codes.
constexpr std::uint16_t Set1OfPrintable(std::uint8_t character) {
  return character < kSet1OfPrintable.size() ? kSet1OfPrintable[character] : 0;
}

// The word the keyboard services store when a key is pressed; nothing when none is stored.
// A character code typed with Alt and the keypad is stored with scan code 0.
constexpr std::optional<KeyWord> StoredWord(PhysicalKey key) {
  if (key.set1 == 0) {
    if (key.alt_keypad_code == 0) return std::nullopt;
    return KeyWord{key.alt_keypad_code, 0};
  }
  return PcKeyWord(key.set1, key.modifiers);
}

}  // namespace fade
