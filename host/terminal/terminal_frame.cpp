/*
 * Reduces a DisplayAdapter to a TerminalFrame: it copies the grid size, resolves the colour table
 * through the palette registers and converts each cell. Text cells get blink hiding, and the
 * two-colour mode keeps only its single plane bit. Grids of 40 columns or fewer are marked double
 * width.
 */
#include "host/terminal/terminal_frame.h"

#include "machine/blink.h"

namespace fade {
namespace {

// A grid this narrow is drawn two terminal columns per cell.
constexpr int kWideCellColumns = 40;

// Outside the 256-colour linear mode, entry i goes through palette register i & 0x0F, so every
// entry past 15 repeats one of the first sixteen.
void MapColours(const DisplayAdapter& display, ColourRegisters& colours) {
  const ColourRegisters& registers = display.colour_registers();
  if (display.mode().kind == DisplayKind::kLinear256) {
    colours = registers;
    return;
  }
  const auto& palette = display.palette_registers();
  for (std::size_t i = 0; i < colours.size(); ++i) colours[i] = registers[palette[i & 0x0F]];
}

TerminalCell TextCell(const Cell& cell, bool blink_visible) {
  // Only three bits give the background: attribute 0x9E has background 1.
  const auto background = static_cast<std::uint8_t>((cell.attribute >> 4) & 0x07);
  const bool hidden = (cell.attribute & kBlinkAttributeBit) && !blink_visible;
  // A hidden blinking character is drawn in its background colour, so the cell stays but its glyph
  // vanishes.
  const auto foreground = hidden ? background : static_cast<std::uint8_t>(cell.attribute & 0x0F);
  return TerminalCell{cell.character, foreground, background};
}

}  // namespace

TerminalFrame CaptureFrame(const DisplayAdapter& display, bool blink_visible) {
  TerminalFrame frame;
  frame.mode_number = display.mode().number;
  frame.columns = display.columns();
  frame.rows = display.rows();
  frame.double_width = frame.columns <= kWideCellColumns;
  MapColours(display, frame.colours);
  const DisplayKind kind = display.mode().kind;
  // The two-colour mode has one bit plane: only the lowest bit of a colour reaches the screen.
  const std::uint8_t plane_mask = kind == DisplayKind::kPlanar2 ? 0x01 : 0xFF;
  frame.cells.reserve(display.cells().size());
  for (const Cell& cell : display.cells()) {
    if (kind == DisplayKind::kText) {
      frame.cells.push_back(TextCell(cell, blink_visible));
    } else {
      frame.cells.push_back(TerminalCell{cell.character,
                                         static_cast<std::uint8_t>(cell.attribute & plane_mask),
                                         static_cast<std::uint8_t>(cell.background & plane_mask)});
    }
  }
  return frame;
}

}  // namespace fade
