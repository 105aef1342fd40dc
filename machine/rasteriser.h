#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "machine/display_adapter.h"
#include "machine/vga_palette.h"

namespace fade {

// A picture of the screen at the display mode's own resolution, row after row, each pixel
// 0xAARRGGBB with A = 0xFF.
struct Picture {
  int width = 0;
  int height = 0;
  std::vector<std::uint32_t> pixels;
  std::uint32_t At(int x, int y) const { return pixels[static_cast<std::size_t>(y) * width + x]; }
};

// A colour register's 6-bit levels as an opaque 8-bit pixel (63 becomes 255).
constexpr std::uint32_t PixelOf(Rgb6 c) {
  const auto level = [](std::uint8_t v) -> std::uint32_t {
    v &= 0x3F;
    return static_cast<std::uint32_t>((v << 2) | (v >> 4));
  };
  return 0xFF000000u | (level(c.r) << 16) | (level(c.g) << 8) | level(c.b);
}

// Character cells in text mode are 9 pixels wide, as on the VGA: 720 x 400 for 80 x 25.
inline constexpr int kTextCellWidth = 9;

// The colours a cell shows, as pixels: its glyph's and the rest of its pixels'. In text mode a
// blinking character's glyph takes the background's colour while blinking text is hidden.
struct CellColours {
  std::uint32_t foreground = 0;
  std::uint32_t background = 0;
};
CellColours ShownColours(const DisplayAdapter& display, const Cell& cell, bool blink_visible);

// Everything Rasterise reads, as bytes: displays with equal keys give the same picture.
std::string PictureKey(const DisplayAdapter& display, bool blink_visible);

// Draws the adapter's cells as the monitor shows them: glyphs from the built-in character
// set, colours through the palette registers (except the 256-colour mode, which indexes the
// colour registers directly). In text mode a blinking character's foreground is drawn only
// when `blink_visible`. The cursor is not drawn.
void Rasterise(const DisplayAdapter& display, bool blink_visible, Picture& picture);

}  // namespace fade
