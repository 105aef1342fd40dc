#include "host/terminal/key_words.h"

#include <string_view>

namespace fade {
namespace {

// A key word written as the keyboard services return it: scan code high, character low.
constexpr KeyWord Word(std::uint16_t word) {
  return KeyWord{static_cast<std::uint8_t>(word & 0xFF), static_cast<std::uint8_t>(word >> 8)};
}

struct NamedKeyWords {
  std::uint16_t normal;
  std::uint16_t shift;
  std::uint16_t ctrl;
  std::uint16_t alt;
};

// The words the keyboard services store for these keys, in NamedKey order. The cursor keys a
// terminal has are the enhanced keyboard's grey keys, which store E0h as their character.
constexpr std::array<NamedKeyWords, 26> kNamedKeyWords = {{
    {0x48E0, 0x48E0, 0x8DE0, 0x9800},  // Up
    {0x50E0, 0x50E0, 0x91E0, 0xA000},  // Down
    {0x4DE0, 0x4DE0, 0x74E0, 0x9D00},  // Right
    {0x4BE0, 0x4BE0, 0x73E0, 0x9B00},  // Left
    {0x47E0, 0x47E0, 0x77E0, 0x9700},  // Home
    {0x4FE0, 0x4FE0, 0x75E0, 0x9F00},  // End
    {0x52E0, 0x52E0, 0x92E0, 0xA200},  // Insert
    {0x53E0, 0x53E0, 0x93E0, 0xA300},  // Delete
    {0x49E0, 0x49E0, 0x84E0, 0x9900},  // Page Up
    {0x51E0, 0x51E0, 0x76E0, 0xA100},  // Page Down
    {0x3B00, 0x5400, 0x5E00, 0x6800},  // F1
    {0x3C00, 0x5500, 0x5F00, 0x6900},  // F2
    {0x3D00, 0x5600, 0x6000, 0x6A00},  // F3
    {0x3E00, 0x5700, 0x6100, 0x6B00},  // F4
    {0x3F00, 0x5800, 0x6200, 0x6C00},  // F5
    {0x4000, 0x5900, 0x6300, 0x6D00},  // F6
    {0x4100, 0x5A00, 0x6400, 0x6E00},  // F7
    {0x4200, 0x5B00, 0x6500, 0x6F00},  // F8
    {0x4300, 0x5C00, 0x6600, 0x7000},  // F9
    {0x4400, 0x5D00, 0x6700, 0x7100},  // F10
    {0x8500, 0x8700, 0x8900, 0x8B00},  // F11
    {0x8600, 0x8800, 0x8A00, 0x8C00},  // F12
    {0x0F09, 0x0F00, 0x9400, 0xA500},  // Tab
    {0x1C0D, 0x1C0D, 0x1C0A, 0x1C00},  // Enter
    {0x0E08, 0x0E08, 0x0E7F, 0x0E00},  // Backspace
    {0x011B, 0x011B, 0x011B, 0x0100},  // Esc
}};

// The US keyboard's character keys: runs of consecutive set-1 scan codes with the characters
// they type unshifted and shifted.
struct KeyRun {
  std::uint8_t first_scan;
  std::string_view normal;
  std::string_view shifted;
};
constexpr std::array<KeyRun, 5> kCharacterKeys = {{
    {0x02, "1234567890-=", "!@#$%^&*()_+"},
    {0x10, "qwertyuiop[]", "QWERTYUIOP{}"},
    {0x1E, "asdfghjkl;'`", "ASDFGHJKL:\"~"},
    {0x2B, "\\zxcvbnm,./", "|ZXCVBNM<>?"},
    {0x39, " ", " "},
}};

constexpr std::array<std::uint8_t, 128> BuildScanOfCharacter() {
  std::array<std::uint8_t, 128> scan{};
  for (const KeyRun& run : kCharacterKeys) {
    for (std::size_t i = 0; i < run.normal.size(); ++i) {
      scan[static_cast<std::uint8_t>(run.normal[i])] =
          static_cast<std::uint8_t>(run.first_scan + i);
      scan[static_cast<std::uint8_t>(run.shifted[i])] =
          static_cast<std::uint8_t>(run.first_scan + i);
    }
  }
  return scan;
}
constexpr std::array<std::uint8_t, 128> kScanOfCharacter = BuildScanOfCharacter();

// Top-row keys with Alt store codes of their own (Alt-1 is 78h ... Alt-= is 83h).
constexpr std::uint8_t kFirstTopRowScan = 0x02;
constexpr std::uint8_t kLastTopRowScan = 0x0D;
constexpr std::uint8_t kAltTopRowOffset = 0x76;

// Control codes that no letter makes: which key types them with Ctrl.
constexpr std::uint8_t CtrlKeyCharacter(std::uint8_t code) {
  switch (code) {
    case 0x00:
      return '2';
    case 0x1C:
      return '\\';
    case 0x1D:
      return ']';
    case 0x1E:
      return '6';
    case 0x1F:
      return '-';
    default:
      return static_cast<std::uint8_t>(code + 0x60);  // Ctrl-A is 01h
  }
}

// What a terminal sends for Backspace (DEL, or BS on some), Tab, Enter and Esc.
std::optional<NamedKey> NamedKeyOfCode(std::uint8_t code) {
  switch (code) {
    case 0x08:
    case 0x7F:
      return NamedKey::kBackspace;
    case 0x09:
      return NamedKey::kTab;
    case 0x0D:
      return NamedKey::kEnter;
    case 0x1B:
      return NamedKey::kEscape;
    default:
      return std::nullopt;
  }
}

}  // namespace

KeyWord WordOf(NamedKey key, Modifiers modifiers) {
  const NamedKeyWords& words = kNamedKeyWords[static_cast<std::size_t>(key)];
  if (modifiers.alt) return Word(words.alt);
  if (modifiers.ctrl) return Word(words.ctrl);
  return Word(modifiers.shift ? words.shift : words.normal);
}

std::optional<KeyWord> WordOfCharacter(std::uint8_t character) {
  if (const auto named = NamedKeyOfCode(character)) return WordOf(*named, {});
  if (character >= 0x80) return std::nullopt;
  if (character < 0x20) {
    // Ctrl with a key: the control code, stored with the key's scan code (Ctrl-2 stores 0).
    const std::uint8_t scan = kScanOfCharacter[CtrlKeyCharacter(character)];
    return KeyWord{character == 0 ? std::uint8_t{0} : character, scan};
  }
  return KeyWord{character, kScanOfCharacter[character]};
}

std::optional<KeyWord> AltWordOfCharacter(std::uint8_t character) {
  if (const auto named = NamedKeyOfCode(character)) return WordOf(*named, {.alt = true});
  if (character >= 0x80) return std::nullopt;
  const std::uint8_t key = character < 0x20 ? CtrlKeyCharacter(character) : character;
  const std::uint8_t scan = kScanOfCharacter[key];
  if (scan == 0) return std::nullopt;
  if (key == ' ') return KeyWord{' ', scan};  // Alt leaves the space bar's word alone
  if (scan >= kFirstTopRowScan && scan <= kLastTopRowScan) {
    return KeyWord{0, static_cast<std::uint8_t>(scan + kAltTopRowOffset)};
  }
  return KeyWord{0, scan};
}

}  // namespace fade
