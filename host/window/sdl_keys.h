#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

#include "host/pc_keyboard.h"
#include "machine/keyboard.h"

namespace fade {

// The key word an enhanced keyboard's services store for a physical key (an SDL scancode,
// so the desktop's layout plays no part) with the modifiers held, in the US layout; nothing
// for a key or combination that stores no word. Alt takes precedence over Ctrl, Ctrl over
// Shift, as in the keyboard services.
std::optional<KeyWord> KeyWordFor(SDL_Scancode scancode, KeyModifiers modifiers);

// The key's set-1 make code (E0-prefixed keys with E0h in the high byte); 0 when unknown.
std::uint16_t Set1ScanCode(SDL_Scancode scancode);

}  // namespace fade
