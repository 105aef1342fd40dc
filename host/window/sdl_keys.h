#pragma once

#include <SDL_scancode.h>

#include <cstdint>
#include <optional>

#include "machine/keyboard.h"
#include "machine/pc_keyboard.h"

namespace fade {

// The PC key at the place of a physical key (an SDL scancode, so the desktop's layout plays no
// part), pressed with the modifiers held; nothing for a key the PC keyboard does not have.
std::optional<PhysicalKey> PhysicalKeyFor(SDL_Scancode scancode, KeyModifiers modifiers);

// The key's set-1 make code (E0-prefixed keys with E0h in the high byte); 0 when unknown.
std::uint16_t Set1ScanCode(SDL_Scancode scancode);

}  // namespace fade
