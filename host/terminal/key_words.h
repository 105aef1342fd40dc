#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "host/pc_keyboard.h"
#include "machine/keyboard.h"

namespace fade {

// The keys a terminal reports by escape sequence rather than by character.
enum class NamedKey : std::uint8_t {
  kUp,
  kDown,
  kRight,
  kLeft,
  kHome,
  kEnd,
  kInsert,
  kDelete,
  kPageUp,
  kPageDown,
  kF1,
  kF2,
  kF3,
  kF4,
  kF5,
  kF6,
  kF7,
  kF8,
  kF9,
  kF10,
  kF11,
  kF12,
  kTab,
  kEnter,
  kBackspace,
  kEscape,
};

// The word an enhanced keyboard's services store for a named key with Shift, Ctrl or Alt held
// (a terminal reports no lock keys). Alt takes precedence over Ctrl, Ctrl over Shift, as in
// the keyboard services.
KeyWord WordOf(NamedKey key, KeyModifiers modifiers);

// The word stored for an ASCII character typed on the US keyboard (a printable character or
// a control code made with Ctrl); nothing for codes no key makes alone.
std::optional<KeyWord> WordOfCharacter(std::uint8_t character);

// The word stored when Alt is held with the key that types `character` (the character as
// typed without Alt, shifted or not); nothing for codes of no key.
std::optional<KeyWord> AltWordOfCharacter(std::uint8_t character);

}  // namespace fade
