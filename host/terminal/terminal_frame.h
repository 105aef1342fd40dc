#pragma once

#include <cstdint>
#include <vector>

#include "machine/display_adapter.h"
#include "machine/vga_palette.h"

namespace fade {

// One cell as a terminal shows it: a PC character in a foreground and a background colour,
// both indexes into the frame's colour table.
struct TerminalCell {
  std::uint8_t character = ' ';
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  friend constexpr bool operator==(TerminalCell, TerminalCell) = default;
};

// The emulated screen reduced to what a terminal can draw: the cell grid and the colours the
// cells' indexes stand for.
struct TerminalFrame {
  std::uint8_t mode_number = 0;
  int columns = 0;
  int rows = 0;
  // Each cell two terminal columns wide, so that a 40-column picture keeps its shape.
  bool double_width = false;
  ColourRegisters colours{};
  std::vector<TerminalCell> cells;

  int width() const { return double_width ? columns * 2 : columns; }
  const TerminalCell& At(int row, int column) const {
    return cells[static_cast<std::size_t>(row * columns + column)];
  }
};

// The picture as the monitor shows it now: colours through the palette registers (the
// 256-colour mode straight from the colour registers), only the lowest bit of a colour in the
// two-colour mode, and in text mode a blinking character's foreground only when
// `blink_visible`.
TerminalFrame CaptureFrame(const DisplayAdapter& display, bool blink_visible);

}  // namespace fade
