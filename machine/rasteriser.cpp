/*
 * Turns the display adapter's character cells into a Picture. MapColours resolves all 256 colour
 * indexes to pixels once per call. Rasterise sizes the picture from the mode and then hands it to
 * DrawText (9-pixel cells, blinking, a ninth column for line graphics) or to DrawGraphics (8-pixel
 * cells, plane mask). ShownColours applies the same colour rules to a single cell, and PictureKey
 * gathers every input Rasterise reads.
 */
#include "machine/rasteriser.h"

#include <array>

#include "machine/blink.h"
#include "machine/font.h"

namespace fade {
namespace {

// Line-drawing characters whose eighth pixel column is repeated in the ninth, so that
// horizontal lines join across 9-pixel text cells.
constexpr std::uint8_t kFirstLineGraphic = 0xC0;
constexpr std::uint8_t kLastLineGraphic = 0xDF;

// The text modes' character cells: 16 lines for 25 rows in 400 scan lines, 8 for more rows.
constexpr int kTextScanLines = 400;

// A cell height of 8 reads the 8x8 set and any other height reads the 8x16 set, so `row` must stay
// below the height passed.
std::uint8_t GlyphRow(std::uint8_t character, int cell_height, int row) {
  return cell_height == 8 ? kFont8x8[character][row] : kFont8x16[character][row];
}

// Pixels of the colours a cell can show: through the palette registers, or straight from the
// colour registers in the 256-colour mode.
struct ColourMap {
  // All 256 entries are filled, so any attribute or background byte is a valid index.
  std::array<std::uint32_t, 256> pixel{};
};

ColourMap MapColours(const DisplayAdapter& display) {
  ColourMap map;
  const ColourRegisters& registers = display.colour_registers();
  // In the 256-colour mode, index i shows colour register i. Otherwise only the low four bits pick
  // a palette register, which names the colour register, so index 0x1A shows like 0x0A.
  if (display.mode().kind == DisplayKind::kLinear256) {
    for (std::size_t i = 0; i < 256; ++i) map.pixel[i] = PixelOf(registers[i]);
  } else {
    const auto& palette = display.palette_registers();
    for (std::size_t i = 0; i < 256; ++i) map.pixel[i] = PixelOf(registers[palette[i & 0x0F]]);
  }
  return map;
}

// The two-colour mode has one bit plane: only the lowest bit of a colour reaches the screen.
std::uint8_t PlaneMask(const DisplayAdapter& display) {
  // For example, attribute 0x0E masks to 0 in the two-colour mode and shows colour 0.
  return display.mode().kind == DisplayKind::kPlanar2 ? 0x01 : 0xFF;
}

void DrawText(const DisplayAdapter& display, bool blink_visible, const ColourMap& colours,
              int cell_height, Picture& picture) {
  for (int row = 0; row < display.rows(); ++row) {
    for (int column = 0; column < display.columns(); ++column) {
      const Cell& cell =
          display.At(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
      // The background takes three bits of the high nibble and the foreground takes the low four
      // bits: attribute 0x1E gives background 1 and foreground 14.
      const std::uint32_t background = colours.pixel[(cell.attribute >> 4) & 0x07];
      // In the hidden phase a blinking cell's glyph is drawn in its background colour, which
      // leaves a plain cell.
      const bool hidden = (cell.attribute & kBlinkAttributeBit) && !blink_visible;
      const std::uint32_t foreground = hidden ? background : colours.pixel[cell.attribute & 0x0F];
      const bool line_graphic =
          cell.character >= kFirstLineGraphic && cell.character <= kLastLineGraphic;
      for (int y = 0; y < cell_height; ++y) {
        const std::uint8_t bits = GlyphRow(cell.character, cell_height, y);
        // Start of the pixel row: for row 2, height 16, y 3, column 5 and width 720, the offset is
        // 35 * 720 + 45.
        std::uint32_t* out =
            &picture.pixels[static_cast<std::size_t>(row * cell_height + y) * picture.width +
                            column * kTextCellWidth];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
        // The ninth column is background except for characters 0xC0..0xDF with their eighth column
        // lit, whose strokes then run into the next cell.
        out[8] = line_graphic && (bits & 0x01) ? foreground : background;
      }
    }
  }
}

void DrawGraphics(const DisplayAdapter& display, const ColourMap& colours, Picture& picture) {
  // Graphics cells are 8 pixels wide with the mode's own height, and they have neither a ninth
  // column nor blinking.
  const int cell_height = display.mode().cell_height;
  const std::uint8_t plane_mask = PlaneMask(display);
  for (int row = 0; row < display.rows(); ++row) {
    for (int column = 0; column < display.columns(); ++column) {
      const Cell& cell =
          display.At(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
      const std::uint32_t foreground = colours.pixel[cell.attribute & plane_mask];
      // The background comes from the cell's own background byte, not from the attribute.
      const std::uint32_t background = colours.pixel[cell.background & plane_mask];
      for (int y = 0; y < cell_height; ++y) {
        const std::uint8_t bits = GlyphRow(cell.character, cell_height, y);
        std::uint32_t* out =
            &picture.pixels[static_cast<std::size_t>(row * cell_height + y) * picture.width +
                            column * 8];
        for (int x = 0; x < 8; ++x) out[x] = (bits & (0x80 >> x)) ? foreground : background;
      }
    }
  }
}

}  // namespace

CellColours ShownColours(const DisplayAdapter& display, const Cell& cell, bool blink_visible) {
  const ColourMap colours = MapColours(display);
  // Graphics modes follow DrawGraphics' rules and text follows DrawText's, so one cell's colours
  // match its drawn pixels.
  if (display.mode().kind != DisplayKind::kText) {
    const std::uint8_t mask = PlaneMask(display);
    return {colours.pixel[cell.attribute & mask], colours.pixel[cell.background & mask]};
  }
  const std::uint32_t background = colours.pixel[(cell.attribute >> 4) & 0x07];
  const bool hidden = (cell.attribute & kBlinkAttributeBit) && !blink_visible;
  return {hidden ? background : colours.pixel[cell.attribute & 0x0F], background};
}

std::string PictureKey(const DisplayAdapter& display, bool blink_visible) {
  const ColourMap colours = MapColours(display);
  const DisplayModeInfo& mode = display.mode();
  std::string key;
  // The reserve covers the five header bytes, three bytes per cell and the 1,024 bytes of resolved
  // pixels.
  key.reserve(8 + display.cells().size() * 3 + sizeof colours.pixel);
  key += static_cast<char>(mode.kind);
  key += static_cast<char>(mode.cell_height);
  key += static_cast<char>(display.columns());
  key += static_cast<char>(display.rows());
  // Only text blinks.
  key += static_cast<char>(mode.kind == DisplayKind::kText && !blink_visible);
  for (const Cell& cell : display.cells()) {
    key += static_cast<char>(cell.character);
    key += static_cast<char>(cell.attribute);
    key += static_cast<char>(cell.background);
  }
  // The resolved pixels go into the key rather than the registers, so any register change that
  // alters a shown colour changes the key.
  key.append(reinterpret_cast<const char*>(colours.pixel.data()), sizeof colours.pixel);
  return key;
}

void Rasterise(const DisplayAdapter& display, bool blink_visible, Picture& picture) {
  const ColourMap colours = MapColours(display);
  if (display.mode().kind == DisplayKind::kText) {
    // 25 rows give 16-line cells (720 x 400 for 80 columns), while 50 rows exceed 400 lines and
    // get 8-line cells.
    const int cell_height = display.rows() * 16 <= kTextScanLines ? 16 : 8;
    picture.width = display.columns() * kTextCellWidth;
    picture.height = display.rows() * cell_height;
    // The cells tile the whole picture and every pixel is rewritten, so a reused Picture needs no
    // clearing.
    picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
    DrawText(display, blink_visible, colours, cell_height, picture);
    return;
  }
  picture.width = display.columns() * 8;
  picture.height = display.rows() * display.mode().cell_height;
  picture.pixels.resize(static_cast<std::size_t>(picture.width) * picture.height);
  DrawGraphics(display, colours, picture);
}

}  // namespace fade
