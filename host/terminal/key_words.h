#pragma once

#include <array>
#include <cstdint>
#include <optional>

#include "machine/keyboard.h"
#include "machine/pc_keyboard.h"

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

// The PC key behind a named key, pressed with Shift, Ctrl or Alt held (a terminal reports no
// lock keys).
PhysicalKey KeyOf(NamedKey key, KeyModifiers modifiers);

// The key of the US keyboard that types an ASCII character (a printable character, with
// Shift when that is what types it, or a control code made with Ctrl); nothing for codes no
// key makes alone.
std::optional<PhysicalKey> KeyOfCharacter(std::uint8_t character);

// The key that types `character` (the character as typed without Alt, shifted or not), pressed
// with Alt held; nothing for codes of no key.
std::optional<PhysicalKey> AltKeyOfCharacter(std::uint8_t character);

}  // namespace fade
