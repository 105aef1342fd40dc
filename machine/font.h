#pragma once

#include <array>
#include <cstdint>

namespace fade {

// The display's built-in character set: the PC's 256 characters, 8 pixels wide, one byte per
// pixel row with the leftmost pixel in bit 7. Generated at build time from console fonts.
using Glyph8x16 = std::array<std::uint8_t, 16>;
using Glyph8x8 = std::array<std::uint8_t, 8>;

extern const std::array<Glyph8x16, 256> kFont8x16;  // the 16-line modes and text mode
extern const std::array<Glyph8x8, 256> kFont8x8;    // the 256-colour mode

}  // namespace fade
