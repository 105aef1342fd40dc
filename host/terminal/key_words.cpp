#include "host/terminal/key_words.h"

#include <algorithm>

namespace fade {
namespace {

struct NamedKeyRow {
  NamedKey key;
  std::uint16_t set1;
};

// The PC key behind each named key, in NamedKey order. The cursor keys a terminal has are
// the enhanced keyboard's grey keys (E0-prefixed), not the keypad's.
constexpr std::array<NamedKeyRow, 26> kNamedKeys = {{
    {NamedKey::kUp, 0xE048},       {NamedKey::kDown, 0xE050},   {NamedKey::kRight, 0xE04D},
    {NamedKey::kLeft, 0xE04B},     {NamedKey::kHome, 0xE047},   {NamedKey::kEnd, 0xE04F},
    {NamedKey::kInsert, 0xE052},   {NamedKey::kDelete, 0xE053}, {NamedKey::kPageUp, 0xE049},
    {NamedKey::kPageDown, 0xE051}, {NamedKey::kF1, 0x3B},       {NamedKey::kF2, 0x3C},
    {NamedKey::kF3, 0x3D},         {NamedKey::kF4, 0x3E},       {NamedKey::kF5, 0x3F},
    {NamedKey::kF6, 0x40},         {NamedKey::kF7, 0x41},       {NamedKey::kF8, 0x42},
    {NamedKey::kF9, 0x43},         {NamedKey::kF10, 0x44},      {NamedKey::kF11, 0x57},
    {NamedKey::kF12, 0x58},        {NamedKey::kTab, 0x0F},      {NamedKey::kEnter, 0x1C},
    {NamedKey::kBackspace, 0x0E},  {NamedKey::kEscape, 0x01},
}};

// WordOf indexes the rows by NamedKey.
constexpr bool NamedKeysInOrder() {
  for (std::size_t i = 0; i < kNamedKeys.size(); ++i) {
    if (kNamedKeys[i].key != static_cast<NamedKey>(i)) return false;
  }
  return true;
}
static_assert(NamedKeysInOrder());

// Every named key stores a word with each modifier, so WordOf always has one to give.
constexpr bool NamedKeysHaveEveryWord() {
  for (const NamedKeyRow& row : kNamedKeys) {
    for (const KeyModifiers modifiers : {KeyModifiers{}, KeyModifiers{.shift = true},
                                         KeyModifiers{.ctrl = true}, KeyModifiers{.alt = true}}) {
      if (!PcKeyWord(row.set1, modifiers)) return false;
    }
  }
  return true;
}
static_assert(NamedKeysHaveEveryWord());

// Every printable character is on some key of the US keyboard.
static_assert(std::ranges::all_of(kSet1OfPrintable.begin() + 0x20, kSet1OfPrintable.begin() + 0x7F,
                                  [](std::uint16_t set1) { return set1 != 0; }));

// Control codes that no letter makes: which key types them with Ctrl. A terminal sends LF for
// Ctrl-Enter and Ctrl-J alike; the letter is taken.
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

// The key a terminal's character came from: the character as typed, or for a control code
// the key typed with Ctrl; 0 for codes of no key.
std::uint16_t Set1OfCharacter(std::uint8_t character) {
  return Set1OfPrintable(character < 0x20 ? CtrlKeyCharacter(character) : character);
}

}  // namespace

PhysicalKey KeyOf(NamedKey key, KeyModifiers modifiers) {
  return PhysicalKey{kNamedKeys[static_cast<std::size_t>(key)].set1, modifiers};
}

std::optional<PhysicalKey> KeyOfCharacter(std::uint8_t character) {
  if (const auto named = NamedKeyOfCode(character)) return KeyOf(*named, {});
  if (character >= 0x80) return std::nullopt;
  const std::uint16_t set1 = Set1OfCharacter(character);
  if (set1 == 0) return std::nullopt;
  if (character < 0x20) return PhysicalKey{set1, {.ctrl = true}};
  // Shift when it is what types this character (Shift-a: 'A').
  const auto shifted = PcKeyWord(set1, {.shift = true});
  if (shifted && shifted->character == character) return PhysicalKey{set1, {.shift = true}};
  return PhysicalKey{set1, {}};
}

std::optional<PhysicalKey> AltKeyOfCharacter(std::uint8_t character) {
  if (const auto named = NamedKeyOfCode(character)) return KeyOf(*named, {.alt = true});
  if (character >= 0x80) return std::nullopt;
  const std::uint16_t set1 = Set1OfCharacter(character);
  if (set1 == 0) return std::nullopt;
  return PhysicalKey{set1, {.alt = true}};
}

}  // namespace fade
