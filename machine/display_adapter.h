#pragma once

#include <algorithm>
#include <array>
#include <cstdint>
#include <span>
#include <vector>

#include "machine/display_modes.h"
#include "machine/vga_palette.h"

namespace fade {

// One character cell. In the text modes `attribute` is the attribute byte (blink, background,
// foreground). In the graphics modes the glyph is drawn in colour `attribute` and every other
// pixel of the cell in colour `background`, so the cell is the whole picture of its pixels.
struct Cell {
  std::uint8_t character = ' ';
  std::uint8_t attribute = 7;
  std::uint8_t background = 0;
  friend constexpr bool operator==(Cell, Cell) = default;
};

// A cell that shows nothing: a blank on black, as a cleared screen holds. In text mode the
// attribute's background bits say the colour behind it; in the graphics modes the cell's own
// background does.
inline constexpr bool IsBlankCell(Cell cell, bool text_mode) {
  if (cell.character != ' ') return false;
  return text_mode ? (cell.attribute & 0x70) == 0 : cell.background == 0;
}

// A hardware cursor shape with this bit set in its start line is not shown.
inline constexpr std::uint16_t kCursorHiddenBit = 0x2000;

// What the display adapter is and how the program finds it at start.
struct DisplayConfig {
  std::vector<std::uint8_t> offered_modes;  // the display modes the adapter can set
  bool vga_class = true;                    // scan-line selection and the state services
  std::uint8_t start_mode = 0x03;
  std::uint8_t start_columns = 80;
  std::uint8_t start_rows = 25;
  std::uint8_t start_page = 0;
  std::uint16_t start_cursor_shape = 0x0D0E;
  std::uint8_t start_cursor_row = 0;
  std::uint8_t start_cursor_column = 0;

  static DisplayConfig Vga();
  static DisplayConfig TextOnly();  // a colour text adapter with no graphics modes
};

// The display adapter: a grid of cells for the current mode, the colour registers, the palette
// registers, the border, the cursor. Cells are written whole; a host draws pixels from them.
class DisplayAdapter {
 public:
  explicit DisplayAdapter(const DisplayConfig& config);

  // What the adapter reports about itself.
  bool Offers(std::uint8_t mode_number) const;
  bool vga_class() const { return vga_class_; }

  // Current state.
  const DisplayModeInfo& mode() const { return mode_; }
  std::uint8_t columns() const { return columns_; }
  std::uint8_t rows() const { return rows_; }
  std::uint8_t page() const { return page_; }
  std::uint16_t cursor_shape() const { return cursor_shape_; }
  bool cursor_hidden() const { return (cursor_shape_ & kCursorHiddenBit) != 0; }
  std::uint8_t cursor_row() const { return cursor_row_; }        // 0-based
  std::uint8_t cursor_column() const { return cursor_column_; }  // 0-based
  bool scan_lines_400() const { return scan_lines_400_; }

  // The video services the console uses. Rows and columns are 0-based here.
  void SetMode(std::uint8_t mode_number);
  void SelectScanLines400() { scan_lines_400_ = true; }
  void SetActivePage(std::uint8_t page);
  void SetCursorPosition(std::uint8_t row, std::uint8_t column) {
    cursor_row_ = row;
    cursor_column_ = column;
  }
  void SetCursorShape(std::uint16_t shape);
  // Moves the rectangle's rows up by `lines` and blanks the freed rows; 0 lines blanks it all.
  void ScrollUp(std::uint8_t top, std::uint8_t left, std::uint8_t bottom, std::uint8_t right,
                std::uint8_t lines, std::uint8_t fill);
  // Writes `count` copies of a character at the cursor without moving it.
  void WriteCharacterAtCursor(std::uint8_t character, std::uint8_t colour, std::uint16_t count);
  // A store into the text buffer.
  void WriteTextCell(std::uint8_t row, std::uint8_t column, std::uint8_t character,
                     std::uint8_t attribute);
  // Console output as a teletype: control characters act, others are written and advance.
  void Teletype(std::uint8_t character, std::uint8_t graphics_colour);
  void SetPaletteRegister(std::uint8_t index, std::uint8_t colour_register);
  void SetBorder(std::uint8_t colour_register);
  void SetColourRegister(std::uint8_t index, Rgb6 colour);

  // The picture.
  std::span<const Cell> cells() const { return cells_; }
  // Whether the screen shows nothing at all.
  bool blank() const {
    const bool text = mode_.kind == DisplayKind::kText;
    return std::all_of(cells_.begin(), cells_.end(),
                       [text](Cell c) { return IsBlankCell(c, text); });
  }
  const Cell& At(std::uint8_t row, std::uint8_t column) const;
  const ColourRegisters& colour_registers() const { return colours_; }
  const std::array<std::uint8_t, 16>& palette_registers() const { return palette_registers_; }
  std::uint8_t border() const { return border_; }
  // Counts every change that can alter the picture, so a host redraws only when it moved.
  std::uint64_t generation() const { return generation_; }

 private:
  Cell BlankCell(std::uint8_t fill) const;
  Cell& CellAt(std::uint8_t row, std::uint8_t column);
  void LoadDefaultPalette();

  std::vector<std::uint8_t> offered_modes_;
  bool vga_class_;
  DisplayModeInfo mode_;
  std::uint8_t columns_;
  std::uint8_t rows_;
  std::uint8_t page_;
  std::uint16_t cursor_shape_;
  std::uint8_t cursor_row_;
  std::uint8_t cursor_column_;
  bool scan_lines_400_ = true;
  std::vector<Cell> cells_;
  ColourRegisters colours_{};
  std::array<std::uint8_t, 16> palette_registers_{};
  std::uint8_t border_ = 0;
  std::uint64_t generation_ = 0;
};

}  // namespace fade
