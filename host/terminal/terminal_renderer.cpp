/*
 * Turns a TerminalFrame into the bytes a terminal needs to show it. RenderFrame compares each cell
 * with the previous frame and hands only the changed ones to a CellWriter. The CellWriter
 * remembers where the cursor is and which colours are set, so neighbouring cells need one cursor
 * move and colour sequences only where the colours change. RenderTooSmall replaces the picture
 * with a centred message. RenderFinalScreen writes the filled rows as plain lines at the cursor,
 * with a fresh CellWriter for each row.
 */
#include "host/terminal/terminal_renderer.h"

#include <algorithm>
#include <array>
#include <optional>
#include <string_view>

#include "machine/rasteriser.h"

namespace fade {
namespace {

constexpr std::string_view kResetAndClear = "\x1b[0m\x1b[2J";
constexpr std::string_view kResetAttributes = "\x1b[0m";
constexpr std::string_view kLineEnd = "\r\n";

// What fills the right half of a cell drawn two columns wide: the glyph again for strokes
// and blocks that run across the cell (- = _ among them), the line a box-drawing glyph sends to the
// right, else a blank.
constexpr std::uint8_t kSingleLine = 0xC4;
constexpr std::uint8_t kDoubleLine = 0xCD;
// Every code starts as a blank. Strokes and shades repeat themselves. Box corners and tees get the
// single (C4h) or double (CDh) horizontal line, so a double-width box stays joined across its
// cells.
constexpr std::array<std::uint8_t, 256> BuildRightHalves() {
  std::array<std::uint8_t, 256> fill{};
  for (auto& f : fill) f = ' ';
  for (const int code : {0x2D, 0x3D, 0x5F, 0x16, 0xB0, 0xB1, 0xB2, 0xC4, 0xCD, 0xDB, 0xDC, 0xDF}) {
    fill[code] = static_cast<std::uint8_t>(code);
  }
  for (const int code : {0xC0, 0xC1, 0xC2, 0xC3, 0xC5, 0xC7, 0xD0, 0xD2, 0xD3, 0xD6, 0xD7, 0xDA}) {
    fill[code] = kSingleLine;
  }
  for (const int code : {0xC6, 0xC8, 0xC9, 0xCA, 0xCB, 0xCC, 0xCE, 0xCF, 0xD1, 0xD4, 0xD5, 0xD8}) {
    fill[code] = kDoubleLine;
  }
  return fill;
}
constexpr std::array<std::uint8_t, 256> kRightHalves = BuildRightHalves();

// Codes whose glyph is empty.
constexpr bool IsBlankGlyph(std::uint8_t code) {
  return code == 0x00 || code == ' ' || code == 0xFF;
}

// Rows and columns are counted from 0 here but from 1 in the CSI H sequence, so row 0, column 5
// becomes ESC[1;6H.
void AppendCursorPosition(std::string& out, int row, int column) {
  out += "\x1b[";
  out += std::to_string(row + 1);
  out += ';';
  out += std::to_string(column + 1);
  out += 'H';
}

// Writes cells, setting colours and moving the cursor only when they are not already right.
class CellWriter {
 public:
  CellWriter(std::string& out, const TerminalFrame& frame, ColourDepth depth, GlyphSet glyphs)
      : out_(out), frame_(frame), depth_(depth), glyphs_(glyphs) {}

  // Tells where the terminal's cursor already is, so that writing there needs no move.
  void AssumeCursorAt(int row, int x) {
    row_ = row;
    x_ = x;
  }

  // `default_black`: a black background is left to the terminal's own background.
  void Put(int row, int column, bool default_black = false) {
    // x is in terminal columns: with double width, column 3 starts at x 6. A move is sent only
    // when the cell is not where the previous Put left the cursor, so consecutive cells of a row
    // go out without moves.
    const int cell_width = frame_.double_width ? 2 : 1;
    const int x = column * cell_width;
    if (row != row_ || x != x_) AppendCursorPosition(out_, row, x);
    const TerminalCell& cell = frame_.At(row, column);
    SetPen(cell, default_black);
    AppendGlyph(out_, cell.character, glyphs_);
    if (frame_.double_width) AppendGlyph(out_, kRightHalves[cell.character], glyphs_);
    row_ = row;
    x_ = x + cell_width;
  }

 private:
  // kUnknown makes the first SetPen send both colours. Neither value can equal a true-colour key,
  // which is masked to 24 bits.
  static constexpr std::uint32_t kUnknown = 0xFFFFFFFF;
  static constexpr std::uint32_t kTerminalDefault = 0xFFFFFFFE;

  // Colours are compared by what the terminal would get at this depth, so two Rgb6 values that map
  // to the same palette entry need no new sequence.
  std::uint32_t Key(Rgb6 colour) const {
    switch (depth_) {
      case ColourDepth::kAnsi16:
        return Nearest16(colour);
      case ColourDepth::kPalette256:
        return Nearest256(colour);
      case ColourDepth::kTrueColour:
        break;
    }
    return PixelOf(colour) & 0xFFFFFF;
  }

  void SetPen(const TerminalCell& cell, bool default_black) {
    const Rgb6 foreground = frame_.colours[cell.foreground];
    const Rgb6 background = frame_.colours[cell.background];
    // The terminal's default background (SGR 49) is used only when the caller asks for it and the
    // background is pure black.
    const bool background_default = default_black && background == Rgb6{};
    const std::uint32_t foreground_key = Key(foreground);
    const std::uint32_t background_key = background_default ? kTerminalDefault : Key(background);
    const bool set_foreground = foreground_key != foreground_;
    const bool set_background = background_key != background_;
    if (!set_foreground && !set_background) return;
    // Both changes go into one SGR sequence joined by ';', for example ESC[<foreground>;49m.
    out_ += "\x1b[";
    if (set_foreground) AppendColourParameters(out_, true, foreground, depth_);
    if (set_foreground && set_background) out_ += ';';
    if (set_background) {
      if (background_default) {
        out_ += "49";
      } else {
        AppendColourParameters(out_, false, background, depth_);
      }
    }
    out_ += 'm';
    foreground_ = foreground_key;
    background_ = background_key;
  }

  std::string& out_;
  const TerminalFrame& frame_;
  ColourDepth depth_;
  GlyphSet glyphs_;
  int row_ = -1;  // where the terminal's cursor is, in terminal columns
  int x_ = -1;
  std::uint32_t foreground_ = kUnknown;
  std::uint32_t background_ = kUnknown;
};

// Any difference here means cells cannot be compared one to one, or their colour indexes name
// other colours, so the whole screen must be drawn again.
bool SameLayout(const TerminalFrame& a, const TerminalFrame& b) {
  return a.mode_number == b.mode_number && a.columns == b.columns && a.rows == b.rows &&
         a.double_width == b.double_width && a.colours == b.colours &&
         a.cells.size() == b.cells.size();
}

// A blank glyph on a non-black background still shows, so it counts as filled.
bool CellHoldsAnything(const TerminalFrame& frame, const TerminalCell& cell) {
  return !IsBlankGlyph(cell.character) || frame.colours[cell.background] != Rgb6{};
}

// The last column of a row that holds anything, or -1.
int LastFilledColumn(const TerminalFrame& frame, int row) {
  for (int column = frame.columns - 1; column >= 0; --column) {
    if (CellHoldsAnything(frame, frame.At(row, column))) return column;
  }
  return -1;
}

}  // namespace

std::string RenderFrame(const TerminalFrame& frame, const TerminalFrame* previous,
                        ColourDepth depth, GlyphSet glyphs) {
  std::string out;
  CellWriter writer(out, frame, depth, glyphs);
  // With no known previous frame, or a different layout, the screen is cleared and every cell is
  // written.
  const bool whole = previous == nullptr || !SameLayout(frame, *previous);
  if (whole) out += kResetAndClear;
  for (int row = 0; row < frame.rows; ++row) {
    for (int column = 0; column < frame.columns; ++column) {
      if (whole || frame.At(row, column) != previous->At(row, column)) writer.Put(row, column);
    }
  }
  return out;
}

std::string RenderTooSmall(int needed_columns, int needed_rows, int columns, int rows) {
  std::string out(kResetAndClear);
  const std::array<std::string, 2> lines = {
      "Enlarge the terminal to at least " + std::to_string(needed_columns) + "x" +
          std::to_string(needed_rows),
      "it is " + std::to_string(columns) + "x" + std::to_string(rows) + " now",
  };
  // A terminal with a single row shows only the first line. top centres the lines vertically: 24
  // rows gives (24 - 2) / 2 = 11.
  const int shown = std::min(rows, static_cast<int>(lines.size()));
  const int top = (rows - shown) / 2;
  for (int i = 0; i < shown; ++i) {
    const std::string& line = lines[static_cast<std::size_t>(i)];
    // A line longer than the terminal is cut to its width; a width of 0 or less writes nothing.
    const int length = std::min(columns, static_cast<int>(line.size()));
    if (length <= 0) continue;
    AppendCursorPosition(out, top + i, (columns - length) / 2);
    out.append(line, 0, static_cast<std::size_t>(length));
  }
  return out;
}

std::string RenderFinalScreen(const TerminalFrame& frame, ColourDepth depth, GlyphSet glyphs) {
  // first and last bracket the rows that hold anything. Empty rows between them still get a line
  // end, so the picture keeps its shape.
  std::optional<int> first;
  int last = -1;
  for (int row = 0; row < frame.rows; ++row) {
    if (LastFilledColumn(frame, row) < 0) continue;
    if (!first) first = row;
    last = row;
  }
  std::string out;
  if (!first) return out;
  for (int row = *first; row <= last; ++row) {
    // Lines are written where the cursor is, never positioned: this is the normal screen.
    CellWriter writer(out, frame, depth, glyphs);
    // Each row begins at column 0 after the previous line end. A new writer starts with unknown
    // colours, which matches the reset just sent.
    writer.AssumeCursorAt(row, 0);
    const int end = LastFilledColumn(frame, row);
    // Cells past the last filled one are not written, so lines carry no trailing blanks.
    for (int column = 0; column <= end; ++column) writer.Put(row, column, true);
    // Resetting before the line end keeps a coloured background from filling a line that the line
    // end may scroll in.
    out += kResetAttributes;
    out += kLineEnd;
  }
  return out;
}

}  // namespace fade
