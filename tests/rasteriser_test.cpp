#include "machine/rasteriser.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "machine/display_adapter.h"

namespace fade {
namespace {

constexpr std::uint32_t kBlack = 0xFF000000;
constexpr std::uint32_t kBlue = 0xFF0000AA;
constexpr std::uint32_t kMagenta = 0xFFAA00AA;
constexpr std::uint32_t kDarkGrey = 0xFF555555;
constexpr std::uint32_t kYellow = 0xFFFFFF55;
constexpr std::uint32_t kWhite = 0xFFFFFFFF;

// The "[" of the 16-line character set, as the display draws it: '#' lit, '.' not.
const std::vector<std::string> kBracket16 = {
    "........", "........", "..####..", "..##....", "..##....", "..##....", "..##....", "..##....",
    "..##....", "..##....", "..##....", "..####..", "........", "........", "........", "........",
};
// The same character in the 8-line set.
const std::vector<std::string> kBracket8 = {
    "..####..", "..##....", "..##....", "..##....", "..##....", "..##....", "..####..", "........",
};

// Checks the cell whose top-left pixel is (x0, y0) against a drawing.
void ExpectCell(const Picture& picture, int x0, int y0, const std::vector<std::string>& drawing,
                std::uint32_t lit, std::uint32_t unlit) {
  for (int y = 0; y < static_cast<int>(drawing.size()); ++y) {
    for (int x = 0; x < 8; ++x) {
      const std::uint32_t expected = drawing[y][x] == '#' ? lit : unlit;
      ASSERT_EQ(picture.At(x0 + x, y0 + y), expected) << "pixel " << x << "," << y;
    }
  }
}

DisplayAdapter AdapterIn(std::uint8_t mode) {
  DisplayAdapter display(DisplayConfig::Vga());
  display.SetMode(mode);
  return display;
}

void WriteAt(DisplayAdapter& display, int row, int column, std::uint8_t character,
             std::uint8_t colour) {
  display.SetCursorPosition(static_cast<std::uint8_t>(row), static_cast<std::uint8_t>(column));
  display.WriteCharacterAtCursor(character, colour, 1);
}

TEST(RasteriserTest, EachModeHasItsResolution) {
  struct Case {
    std::uint8_t mode;
    int width;
    int height;
  };
  for (const Case& c :
       std::vector<Case>{{0x12, 640, 480}, {0x11, 640, 480}, {0x13, 320, 200}, {0x03, 720, 400}}) {
    Picture picture;
    Rasterise(AdapterIn(c.mode), true, picture);
    EXPECT_EQ(picture.width, c.width) << "mode " << int{c.mode};
    EXPECT_EQ(picture.height, c.height) << "mode " << int{c.mode};
    EXPECT_EQ(picture.pixels.size(), static_cast<std::size_t>(c.width * c.height));
  }
}

TEST(RasteriserTest, GraphicsCellsAreOpaqueGlyphsInTheirColours) {
  // Mode 12: row 2, column 33 (0-based 1, 32), where the prompt's first bracket goes.
  // A full block underneath leaves no trace: the whole cell is written.
  DisplayAdapter mode12 = AdapterIn(0x12);
  WriteAt(mode12, 1, 32, 0xDB, 12);
  WriteAt(mode12, 1, 32, '[', 14);
  Picture picture;
  Rasterise(mode12, true, picture);
  ExpectCell(picture, 32 * 8, 16, kBracket16, kYellow, kBlack);
  EXPECT_EQ(picture.At(33 * 8 + 3, 16 + 5), kBlack);  // the next cell is untouched

  // Colours go through the palette registers.
  mode12.SetPaletteRegister(14, 5);
  Rasterise(mode12, true, picture);
  ExpectCell(picture, 32 * 8, 16, kBracket16, kMagenta, kBlack);

  // Mode 13: 8 x 8 cells, colours straight from the colour registers, 16..31 the grey ramp.
  DisplayAdapter mode13 = AdapterIn(0x13);
  WriteAt(mode13, 24, 39, '[', 31);
  Rasterise(mode13, true, picture);
  ExpectCell(picture, 39 * 8, 24 * 8, kBracket8, kWhite, kBlack);
  mode13.SetColourRegister(31, Rgb6{21, 21, 21});
  Rasterise(mode13, true, picture);
  ExpectCell(picture, 39 * 8, 24 * 8, kBracket8, kDarkGrey, kBlack);

  // Mode 11 has one bit plane: colour 7 is colour 1 there.
  DisplayAdapter mode11 = AdapterIn(0x11);
  WriteAt(mode11, 29, 79, '[', 7);
  Rasterise(mode11, true, picture);
  ExpectCell(picture, 79 * 8, 29 * 16, kBracket16, kBlue, kBlack);
}

TEST(RasteriserTest, TheGreyRampFromSixBitLevels) {
  // Colour registers 16..31 of the 256-colour mode and their 8-bit pixels.
  const std::vector<std::uint8_t> expected = {0,   20,  32,  44,  56,  69,  81,  97,
                                              113, 130, 146, 162, 182, 203, 227, 255};
  DisplayAdapter display = AdapterIn(0x13);
  for (int i = 0; i < 16; ++i) WriteAt(display, 0, i, 0xDB, static_cast<std::uint8_t>(16 + i));
  Picture picture;
  Rasterise(display, true, picture);
  for (int i = 0; i < 16; ++i) {
    const std::uint32_t v = expected[i];
    EXPECT_EQ(picture.At(i * 8 + 4, 4), 0xFF000000u | v << 16 | v << 8 | v) << "colour " << 16 + i;
  }
}

TEST(RasteriserTest, TextCellsAreNinePixelsWideAndBlink) {
  DisplayAdapter display = AdapterIn(0x03);
  display.WriteTextCell(18, 24, '[', 0x1E);   // yellow on blue
  display.WriteTextCell(18, 25, 0xC4, 0x1E);  // a horizontal line joins into the ninth column
  display.WriteTextCell(18, 26, '[', 0x9E);   // blinking
  Picture picture;
  Rasterise(display, true, picture);
  const int y0 = 18 * 16;
  ExpectCell(picture, 24 * 9, y0, kBracket16, kYellow, kBlue);
  EXPECT_EQ(picture.At(24 * 9 + 8, y0 + 2), kBlue);  // "[" leaves its ninth column empty
  for (int x = 0; x < 9; ++x) EXPECT_EQ(picture.At(25 * 9 + x, y0 + 7), kYellow) << x;
  ExpectCell(picture, 26 * 9, y0, kBracket16, kYellow, kBlue);

  Rasterise(display, false, picture);
  ExpectCell(picture, 24 * 9, y0, kBracket16, kYellow, kBlue);
  ExpectCell(picture, 26 * 9, y0, kBracket16, kBlue, kBlue);  // hidden in the off phase
}

}  // namespace
}  // namespace fade
