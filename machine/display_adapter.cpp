/*
 * Keeps the adapter's cell grid, cursor, palette state and a generation counter that
 * picture-changing writes bump; cursor moves and shape changes do not bump it. Construction starts
 * in a text mode filled with light-grey blanks. SetMode resizes the grid to the new mode's columns
 * × rows and resets the cursor, page and palette. Teletype scrolls through ScrollUp when the
 * cursor passes the last row.
 */
#include "machine/display_adapter.h"

#include <algorithm>
#include <stdexcept>

namespace fade {
namespace {

constexpr std::uint8_t kTextBlankAttribute = 7;            // light grey on black
constexpr std::uint16_t kDefaultTextCursorShape = 0x0D0E;  // underline in a 16-line cell

// An unknown number throws invalid_argument, so mode_ always holds an entry of kDisplayModes.
DisplayModeInfo ModeOrThrow(std::uint8_t number) {
  const auto info = FindDisplayMode(number);
  if (!info) throw std::invalid_argument("unknown display mode");
  return *info;
}

}  // namespace

DisplayConfig DisplayConfig::Vga() {
  DisplayConfig c;
  c.offered_modes = {0x00, 0x01, 0x02, 0x03, 0x11, 0x12, 0x13};
  return c;
}

DisplayConfig DisplayConfig::TextOnly() {
  DisplayConfig c;
  c.offered_modes = {0x00, 0x01, 0x02, 0x03};
  c.vga_class = false;
  return c;
}

DisplayAdapter::DisplayAdapter(const DisplayConfig& config)
    : offered_modes_(config.offered_modes),
      vga_class_(config.vga_class),
      mode_(ModeOrThrow(config.start_mode)),
      columns_(config.start_columns),
      rows_(config.start_rows),
      page_(config.start_page),
      cursor_shape_(config.start_cursor_shape),
      cursor_row_(config.start_cursor_row),
      cursor_column_(config.start_cursor_column) {
  // The grid is sized from the config's columns and rows rather than the mode's, so a start screen
  // can differ from the mode's own size.
  if (mode_.kind != DisplayKind::kText) throw std::invalid_argument("start mode must be text");
  if (columns_ == 0 || rows_ == 0) throw std::invalid_argument("empty start screen");
  cells_.assign(std::size_t{columns_} * rows_, Cell{' ', kTextBlankAttribute, 0});
  LoadDefaultPalette();
}

bool DisplayAdapter::Offers(std::uint8_t mode_number) const {
  return std::find(offered_modes_.begin(), offered_modes_.end(), mode_number) !=
         offered_modes_.end();
}

void DisplayAdapter::SetMode(std::uint8_t mode_number) {
  mode_ = ModeOrThrow(mode_number);
  columns_ = mode_.columns;
  rows_ = mode_.rows;
  page_ = 0;
  cursor_row_ = 0;
  cursor_column_ = 0;
  // Only text modes reset the cursor shape; graphics modes keep the previous one.
  if (mode_.kind == DisplayKind::kText) cursor_shape_ = kDefaultTextCursorShape;
  // A mode set blanks to spaces in light grey in text, to colour 0 in graphics.
  cells_.assign(std::size_t{columns_} * rows_,
                BlankCell(mode_.kind == DisplayKind::kText ? kTextBlankAttribute : 0));
  LoadDefaultPalette();
  ++generation_;
}

void DisplayAdapter::SetActivePage(std::uint8_t page) {
  // Selecting the current page again leaves generation unchanged, so it causes no redraw.
  if (page != page_) ++generation_;
  page_ = page;
}

void DisplayAdapter::SetCursorShape(std::uint16_t shape) {
  cursor_shape_ = shape;
}

// In text the fill becomes the attribute. In graphics it becomes the background, with glyph colour
// 0, so the cell shows only background.
Cell DisplayAdapter::BlankCell(std::uint8_t fill) const {
  return mode_.kind == DisplayKind::kText ? Cell{' ', fill, 0} : Cell{' ', 0, fill};
}

Cell& DisplayAdapter::CellAt(std::uint8_t row, std::uint8_t column) {
  return cells_[std::size_t{row} * columns_ + column];
}

const Cell& DisplayAdapter::At(std::uint8_t row, std::uint8_t column) const {
  return cells_.at(std::size_t{row} * columns_ + column);
}

void DisplayAdapter::ScrollUp(std::uint8_t top, std::uint8_t left, std::uint8_t bottom,
                              std::uint8_t right, std::uint8_t lines, std::uint8_t fill) {
  // Bottom and right are clamped to the grid. An inverted rectangle changes nothing and leaves
  // generation alone.
  bottom = std::min<std::uint8_t>(bottom, rows_ - 1);
  right = std::min<std::uint8_t>(right, columns_ - 1);
  if (top > bottom || left > right) return;
  const int height = bottom - top + 1;
  // A count of 0, or one at or past the height, blanks the whole rectangle. For example, rows 5..9
  // (height 5) scrolled by 7 become 5, so every source row lies past bottom.
  if (lines == 0 || lines >= height) lines = static_cast<std::uint8_t>(height);
  const Cell blank = BlankCell(fill);
  // Rows are copied top-down, so each source row below is read before it is overwritten.
  for (int row = top; row <= bottom; ++row) {
    const int source = row + lines;
    for (int column = left; column <= right; ++column) {
      Cell& target = CellAt(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
      target = source <= bottom
                   ? CellAt(static_cast<std::uint8_t>(source), static_cast<std::uint8_t>(column))
                   : blank;
    }
  }
  ++generation_;
}

void DisplayAdapter::WriteCharacterAtCursor(std::uint8_t character, std::uint8_t colour,
                                            std::uint16_t count) {
  // The copies run on across row ends in the flat grid and stop at its end; the cursor does not
  // move.
  std::size_t index = std::size_t{cursor_row_} * columns_ + cursor_column_;
  for (std::uint16_t i = 0; i < count && index < cells_.size(); ++i, ++index) {
    cells_[index] = Cell{character, colour, 0};
  }
  ++generation_;
}

void DisplayAdapter::WriteTextCell(std::uint8_t row, std::uint8_t column, std::uint8_t character,
                                   std::uint8_t attribute) {
  if (row >= rows_ || column >= columns_) return;
  CellAt(row, column) = Cell{character, attribute, 0};
  ++generation_;
}

void DisplayAdapter::Teletype(std::uint8_t character, std::uint8_t graphics_colour) {
  const auto advance_row = [this] {
    // On the last row the cursor stays put and the whole screen scrolls up one line.
    if (cursor_row_ + 1 < rows_) {
      ++cursor_row_;
      return;
    }
    // The whole screen scrolls; in text the new row takes the attribute under the cursor.
    const std::uint8_t fill =
        mode_.kind == DisplayKind::kText ? CellAt(cursor_row_, cursor_column_).attribute : 0;
    ScrollUp(0, 0, rows_ - 1, columns_ - 1, 1, fill);
  };
  switch (character) {
    case 7:  // bell: the console's output has no sound of its own here
      return;
    // Backspace only moves left, erases nothing, and stops at column 0.
    case 8:
      if (cursor_column_ > 0) --cursor_column_;
      return;
    case 10:
      advance_row();
      return;
    case 13:
      cursor_column_ = 0;
      return;
    default:
      break;
  }
  // Text keeps the cell's existing attribute; graphics draws in graphics_colour on background 0.
  Cell& cell = CellAt(cursor_row_, cursor_column_);
  cell = mode_.kind == DisplayKind::kText ? Cell{character, cell.attribute, 0}
                                          : Cell{character, graphics_colour, 0};
  ++generation_;
  // For example, with 80 columns a write at column 79 moves the cursor to column 0 of the next
  // row, or scrolls.
  if (++cursor_column_ >= columns_) {
    cursor_column_ = 0;
    advance_row();
  }
}

void DisplayAdapter::SetPaletteRegister(std::uint8_t index, std::uint8_t colour_register) {
  palette_registers_.at(index) = colour_register;
  ++generation_;
}

void DisplayAdapter::SetBorder(std::uint8_t colour_register) {
  border_ = colour_register;
  ++generation_;
}

void DisplayAdapter::SetColourRegister(std::uint8_t index, Rgb6 colour) {
  colours_[index] = colour;
  ++generation_;
}

// The palette registers map to themselves. Generation is left alone here; SetMode bumps it
// afterwards.
void DisplayAdapter::LoadDefaultPalette() {
  colours_ = DefaultPalette256();
  for (std::uint8_t i = 0; i < palette_registers_.size(); ++i) palette_registers_[i] = i;
  border_ = 0;
}

}  // namespace fade
