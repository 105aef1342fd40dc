/*
 * Checks how a TerminalFrame (a mode number, a size, colour registers and cells of character,
 * colour register and background register) becomes the bytes sent to a terminal. RenderFrame draws
 * a whole frame, or only what changed since a previous frame, in true colour, 256 colours or the
 * 16 ANSI colours, with Unicode or ASCII glyphs. RenderFinalScreen and RenderTooSmall cover
 * leaving the terminal and a terminal too small for the picture. TerminalView chooses between
 * these as the terminal's size changes. CaptureFrame builds a frame from a DisplayAdapter, and the
 * colour and glyph helpers pick a colour depth and glyph set from the environment.
 */
#include "host/terminal/terminal_renderer.h"

#include <gtest/gtest.h>

#include <cstdlib>
#include <regex>
#include <string>
#include <vector>

#include "host/system/terminal_text.h"
#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_glyphs.h"
#include "host/terminal/terminal_view.h"
#include "machine/code_page_437.h"
#include "machine/display_adapter.h"

namespace fade {
namespace {

// Channels run from 0 to 63. The expected strings show 63 as 255, 42 as 170 and 21 as 85.
constexpr Rgb6 kBlack{0, 0, 0};
constexpr Rgb6 kLightGrey{42, 42, 42};
constexpr Rgb6 kYellow{63, 63, 21};

// A small 16-colour picture: "Hi" in yellow and a smiling face (code 1) in light grey on
// row 1; a space, an arrow (code 1Bh, ESC) and a note (code 0Dh, carriage return) on row 2.
TerminalFrame SmallFrame() {
  TerminalFrame frame;
  frame.mode_number = 0x12;
  frame.columns = 3;
  frame.rows = 2;
  frame.colours[0] = kBlack;
  frame.colours[7] = kLightGrey;
  frame.colours[14] = kYellow;
  // Cells are row after row, so with 3 columns indices 0 to 2 are row 1 and 3 to 5 are row 2. Each
  // cell's second and third values index `colours`.
  frame.cells = {{'H', 14, 0}, {'i', 14, 0}, {0x01, 7, 0}, {' ', 7, 0}, {0x1B, 7, 0}, {0x0D, 7, 0}};
  return frame;
}

// The output with its escape sequences taken out: what the terminal prints.
std::string PrintedText(const std::string& output) {
  // Removes escape sequences made of ESC, '[', digits, ';' or '?' and one final letter, which
  // covers every sequence the expected strings contain.
  return std::regex_replace(output, std::regex("\x1b\\[[0-9;?]*[A-Za-z]"), "");
}

// A whole frame resets, clears and positions each row. Colours are sent only when they change: the
// light grey set before the smiling face still holds for row 2, so the space, arrow and note carry
// no colour. In 256 colours, yellow is 227, black is 16 and light grey is 248.
TEST(TerminalRendererTest, AWholeFrameInTrueColourAndIn256Colours) {
  const TerminalFrame frame = SmallFrame();
  EXPECT_EQ(RenderFrame(frame, nullptr, ColourDepth::kTrueColour),
            "\x1b[0m\x1b[2J"
            "\x1b[1;1H\x1b[38;2;255;255;85;48;2;0;0;0mHi\x1b[38;2;170;170;170m\u263A"
            "\x1b[2;1H \u2190\u266A");
  EXPECT_EQ(RenderFrame(frame, nullptr, ColourDepth::kPalette256),
            "\x1b[0m\x1b[2J"
            "\x1b[1;1H\x1b[38;5;227;48;5;16mHi\x1b[38;5;248m\u263A"
            "\x1b[2;1H \u2190\u266A");
}

TEST(TerminalRendererTest, OnlyChangedCellsAreRedrawnUntilThePaletteChanges) {
  const TerminalFrame before = SmallFrame();
  // Against an identical previous frame, nothing at all is written.
  EXPECT_EQ(RenderFrame(before, &before, ColourDepth::kTrueColour), "");

  TerminalFrame after = before;
  after.cells[5] = {'x', 14, 0};
  // Cell 5 is row 2, column 3, so only that position is drawn, with both its colours given in
  // full.
  EXPECT_EQ(RenderFrame(after, &before, ColourDepth::kTrueColour),
            "\x1b[2;3H\x1b[38;2;255;255;85;48;2;0;0;0mx");

  // A colour register no cell uses: the whole screen is drawn again all the same.
  TerminalFrame repainted = before;
  repainted.colours[5] = Rgb6{1, 2, 3};
  // Any change to the colour registers, or to the mode number, makes the output equal to a render
  // with no previous frame.
  EXPECT_EQ(RenderFrame(repainted, &before, ColourDepth::kTrueColour),
            RenderFrame(repainted, nullptr, ColourDepth::kTrueColour));
  TerminalFrame other_mode = before;
  other_mode.mode_number = 0x11;
  EXPECT_EQ(RenderFrame(other_mode, &before, ColourDepth::kTrueColour),
            RenderFrame(other_mode, nullptr, ColourDepth::kTrueColour));
}

TEST(TerminalRendererTest, EveryCodeIsDrawnAsItsGlyphAndNoScreenByteActsOnTheTerminal) {
  TerminalFrame frame;
  frame.columns = 16;
  frame.rows = 16;
  frame.colours[7] = kLightGrey;
  std::string glyphs;
  for (int code = 0; code < 256; ++code) {
    frame.cells.push_back({static_cast<std::uint8_t>(code), 7, 0});
    // Code 0 is expected as a space, and every other code as its code page 437 glyph.
    AppendUtf8(glyphs, code == 0 ? U' ' : kCodePage437[static_cast<std::size_t>(code)]);
  }
  const std::string printed = PrintedText(RenderFrame(frame, nullptr, ColourDepth::kTrueColour));
  EXPECT_EQ(printed, glyphs);
  // Bytes of 0x80 and above pass, since they belong to UTF-8 glyphs. Only C0 control bytes and DEL
  // would act on the terminal.
  for (const char c : printed) {
    const auto byte = static_cast<unsigned char>(c);
    EXPECT_TRUE(byte >= 0x20 && byte != 0x7F) << "raw byte " << int{byte};
  }
}

// In a 40-column mode each cell takes two terminal columns. Letters get a blank as their second
// column, while lines and blocks continue: 0xDB prints two full blocks, and the corner 0xDA is
// followed by a horizontal line.
TEST(TerminalRendererTest, FortyColumnCellsAreTwoTerminalColumnsWide) {
  TerminalFrame frame;
  frame.mode_number = 0x13;
  frame.columns = 4;
  frame.rows = 1;
  frame.double_width = true;
  frame.colours[31] = Rgb6{63, 63, 63};
  // A letter is followed by a blank; a dash, a block and a corner continue to the right.
  frame.cells = {{'A', 31, 0}, {'-', 31, 0}, {0xDB, 31, 0}, {0xDA, 31, 0}};
  EXPECT_EQ(PrintedText(RenderFrame(frame, nullptr, ColourDepth::kTrueColour)),
            "A --\u2588\u2588\u250C\u2500");
  TerminalFrame changed = frame;
  changed.cells[1] = {'B', 31, 0};
  // Cell 1 starts at terminal column 3 (1 * 2 + 1), and its blank second column is written with
  // it.
  EXPECT_EQ(RenderFrame(changed, &frame, ColourDepth::kTrueColour),
            "\x1b[1;3H\x1b[38;2;255;255;255;48;2;0;0;0mB ");
}

// The final screen uses no clearing or positioning: rows end with a reset and "\r\n", and a
// background register of 0 becomes 49, the terminal's own background. The blank first row and the
// spaces after a row's last visible cell are dropped, while the blank row 3 between filled rows is
// kept as a bare reset line.
TEST(TerminalRendererTest, TheFinalScreenKeepsItsFilledRowsWithTheTerminalsBackground) {
  TerminalFrame frame;
  frame.columns = 4;
  frame.rows = 4;
  frame.colours[7] = kLightGrey;
  frame.colours[8] = Rgb6{21, 21, 21};
  frame.colours[1] = Rgb6{0, 0, 42};
  frame.cells.assign(16, TerminalCell{' ', 7, 0});
  frame.cells[5] = {'a', 8, 0};   // row 2, column 2
  frame.cells[13] = {' ', 7, 1};  // row 4, column 2: a blue blank
  EXPECT_EQ(RenderFinalScreen(frame, ColourDepth::kTrueColour),
            "\x1b[38;2;170;170;170;49m \x1b[38;2;85;85;85ma\x1b[0m\r\n"
            "\x1b[0m\r\n"
            "\x1b[38;2;170;170;170;49m \x1b[48;2;0;0;170m \x1b[0m\r\n");

  TerminalFrame blank = frame;
  blank.cells.assign(16, TerminalCell{' ', 7, 0});
  // A frame of only default blanks leaves nothing behind.
  EXPECT_EQ(RenderFinalScreen(blank, ColourDepth::kTrueColour), "");
}

TEST(TerminalRendererTest, TooSmallATerminalShowsACentredRequest) {
  // The request is centred: on a 60x20 terminal the 38-character line starts at column (60 - 38) /
  // 2 + 1 = 12 and the 15-character line at column 23, on rows 10 and 11 of the 20.
  EXPECT_EQ(RenderTooSmall(80, 30, 60, 20),
            "\x1b[0m\x1b[2J"
            "\x1b[10;12HEnlarge the terminal to at least 80x30"
            "\x1b[11;23Hit is 60x20 now");
  // Narrower than the request: it is cut, never wrapped or scrolled.
  EXPECT_EQ(RenderTooSmall(80, 25, 10, 1), "\x1b[0m\x1b[2J\x1b[1;1HEnlarge th");
}

TEST(TerminalViewTest, ThePictureGivesWayToTheRequestAndComesBackWhenItFits) {
  const TerminalFrame frame = SmallFrame();
  const std::string whole = RenderFrame(frame, nullptr, ColourDepth::kTrueColour);

  // The 2x2 terminal is one column short of the frame's 3x2, so the first Show draws the request
  // and later Shows of the same frame write nothing.
  TerminalView view(ColourDepth::kTrueColour, TerminalSize{2, 2});
  EXPECT_EQ(view.Show(frame), RenderTooSmall(3, 2, 2, 2));
  EXPECT_EQ(view.Show(frame), "") << "the request is not drawn again for every frame";

  // Redraw at a size that fits gives the whole picture, whatever was drawn before.
  EXPECT_EQ(view.Redraw(TerminalSize{3, 2}), whole);
  EXPECT_EQ(view.Show(frame), "");
  // After a suspension the terminal's contents are unknown: everything again.
  EXPECT_EQ(view.Redraw(TerminalSize{3, 2}), whole);

  // A terminal that cannot tell its size gets the picture.
  TerminalView unknown(ColourDepth::kTrueColour, TerminalSize{});
  EXPECT_EQ(unknown.Show(frame), whole);
}

TEST(TerminalFrameTest, CellsTakeTheColoursTheMonitorShows) {
  DisplayAdapter display(DisplayConfig::Vga());
  display.SetMode(0x03);
  // Attribute 0x9E is a set blink bit, background 1 and foreground 14. With blinking characters
  // hidden, the captured foreground becomes the background, 1.
  display.WriteTextCell(0, 0, 'B', 0x9E);  // blinking yellow on blue
  const TerminalFrame shown = CaptureFrame(display, true);
  EXPECT_FALSE(shown.double_width);
  EXPECT_EQ(shown.At(0, 0), (TerminalCell{'B', 14, 1}));
  EXPECT_EQ(shown.colours[14], kYellow);
  EXPECT_EQ(CaptureFrame(display, false).At(0, 0), (TerminalCell{'B', 1, 1}));

  display.SetMode(0x13);
  display.SetColourRegister(20, Rgb6{14, 14, 14});
  display.WriteCharacterAtCursor('g', 20, 1);
  const TerminalFrame wide = CaptureFrame(display, true);
  EXPECT_TRUE(wide.double_width);
  // Mode 0x13's 40 columns are doubled to a width of 80 terminal columns.
  EXPECT_EQ(wide.width(), 80);
  EXPECT_EQ(wide.At(0, 0), (TerminalCell{'g', 20, 0}));
  EXPECT_EQ(wide.colours[20], (Rgb6{14, 14, 14}));

  // The two-colour mode shows only the lowest bit of a colour.
  display.SetMode(0x11);
  display.WriteCharacterAtCursor('t', 3, 1);
  EXPECT_EQ(CaptureFrame(display, true).At(0, 0), (TerminalCell{'t', 1, 0}));
}

TEST(TerminalColoursTest, TheGreyRampStaysSmoothIn256Colours) {
  int previous = -1;
  for (const std::uint8_t level : kDefaultGreyRamp) {
    // Entry 16 is the cube's black and 231 its white. Ranking them as 0 and 256 around the grey
    // ramp (232 and up) makes the check require every step of kDefaultGreyRamp to land on a
    // strictly brighter entry.
    const int entry = Nearest256(Rgb6{level, level, level});
    const bool grey = entry == 16 || entry == 231 || entry >= 232;
    EXPECT_TRUE(grey) << "level " << int{level} << " -> " << entry;
    EXPECT_GT(entry == 16 ? 0 : entry == 231 ? 256 : entry, previous) << "level " << int{level};
    previous = entry == 16 ? 0 : entry == 231 ? 256 : entry;
  }
  EXPECT_EQ(Nearest256(Rgb6{0, 0, 0}), 16);
  EXPECT_EQ(Nearest256(Rgb6{63, 63, 63}), 231);
  EXPECT_EQ(Nearest256(Rgb6{0, 0, 42}), 19);
  EXPECT_EQ(Nearest256(Rgb6{21, 21, 21}), 240);
}

TEST(TerminalColoursTest, TrueColourOnlyWhenColortermSaysSoAndSixteenOnTheLinuxConsole) {
  // COLORTERM decides between true colour and 256 colours. A TERM of "linux" gives 16 colours even
  // when COLORTERM says truecolor.
  EXPECT_EQ(ColourDepthFor("truecolor"), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor("24bit"), ColourDepth::kTrueColour);
  EXPECT_EQ(ColourDepthFor("yes"), ColourDepth::kPalette256);
  EXPECT_EQ(ColourDepthFor(""), ColourDepth::kPalette256);
  EXPECT_EQ(ColourDepthFor(std::nullopt), ColourDepth::kPalette256);
  EXPECT_EQ(ColourDepthFor(std::nullopt, "xterm-256color"), ColourDepth::kPalette256);
  EXPECT_EQ(ColourDepthFor(std::nullopt, "linux"), ColourDepth::kAnsi16);
  EXPECT_EQ(ColourDepthFor("truecolor", "linux"), ColourDepth::kAnsi16);
}

// On the Linux console each of the VGA's 16 colours is its ANSI number, the bright ones 90-97
// (100-107 behind); a colour between them (a fade) takes the nearest.
TEST(TerminalColoursTest, TheLinuxConsoleGetsTheSixteenAnsiColours) {
  struct Case {
    Rgb6 colour;
    std::string foreground;
    std::string background;
  };
  // In-between greys go to the nearest standard colour: 40,40,40 to light grey and 3,3,3 to black.
  const std::vector<Case> cases = {
      {kStandardColours[0], "30", "40"},   {kStandardColours[1], "34", "44"},
      {kStandardColours[4], "31", "41"},   {kStandardColours[6], "33", "43"},
      {kStandardColours[7], "37", "47"},   {kStandardColours[8], "90", "100"},
      {kStandardColours[9], "94", "104"},  {kStandardColours[14], "93", "103"},
      {kStandardColours[15], "97", "107"}, {Rgb6{40, 40, 40}, "37", "47"},
      {Rgb6{3, 3, 3}, "30", "40"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(::testing::Message()
                 << "rgb " << int{c.colour.r} << "," << int{c.colour.g} << "," << int{c.colour.b});
    std::string foreground;
    AppendColourParameters(foreground, true, c.colour, ColourDepth::kAnsi16);
    EXPECT_EQ(foreground, c.foreground);
    std::string background;
    AppendColourParameters(background, false, c.colour, ColourDepth::kAnsi16);
    EXPECT_EQ(background, c.background);
  }
  TerminalFrame frame = SmallFrame();
  frame.colours = {};
  for (std::size_t i = 0; i < kStandardColours.size(); ++i) frame.colours[i] = kStandardColours[i];
  // The first 23 bytes cover the reset, the clear, the position and the yellow-on-black "H", shown
  // as 93 on 40.
  EXPECT_EQ(RenderFrame(frame, nullptr, ColourDepth::kAnsi16).substr(0, 23),
            "\x1b[0m\x1b[2J\x1b[1;1H\x1b[93;40mH");
}

// Where the locale is not UTF-8 every glyph is one plain ASCII character: lines, blocks and
// the other glyphs outside ASCII alike, so no byte above 127 reaches the terminal.
TEST(TerminalGlyphsTest, ANonUtf8LocaleGetsAsciiStandIns) {
  struct Case {
    std::uint8_t code;
    char shown;
  };
  // Codes outside ASCII get a look-alike: single and double lines become '|', '-' or '=', corners
  // and crossings '+', and shades and blocks ':' or '#'.
  const std::vector<Case> cases = {
      {'A', 'A'},  {0x00, ' '}, {0x1B, '<'}, {0x10, '>'}, {0xB3, '|'}, {0xBA, '|'}, {0xC4, '-'},
      {0xCD, '='}, {0xC5, '+'}, {0xDA, '+'}, {0xC9, '+'}, {0xB0, ':'}, {0xB2, '#'}, {0xDB, '#'},
      {0xDC, '#'}, {0xDF, '#'}, {0x82, 'e'}, {0xE1, 'B'}, {0xFE, '#'}, {0xFF, ' '},
  };
  for (const Case& c : cases) {
    std::string out;
    AppendGlyph(out, c.code, GlyphSet::kAscii);
    EXPECT_EQ(out, std::string(1, c.shown)) << "code " << int{c.code};
  }
  for (int code = 0; code < 256; ++code) {
    std::string out;
    AppendGlyph(out, static_cast<std::uint8_t>(code), GlyphSet::kAscii);
    ASSERT_EQ(out.size(), 1u) << "code " << code;
    EXPECT_TRUE(out[0] >= 0x20 && out[0] < 0x7F) << "code " << code;
  }
  TerminalFrame frame = SmallFrame();
  frame.cells[1].character = 0xCD;
  // Besides 'H' and the 0xCD line as '=', the smiling face prints as 'o', the arrow as '<' and the
  // note as '#'.
  EXPECT_EQ(PrintedText(RenderFrame(frame, nullptr, ColourDepth::kTrueColour, GlyphSet::kAscii)),
            "H=o <#");
}

TEST(TerminalGlyphsTest, TheLocaleSaysWhetherTheTerminalTakesUtf8) {
  struct Case {
    const char* lc_all;
    GlyphSet glyphs;
  };
  // The locale's name alone is read, so an uninstalled "xx_XX.utf8" still counts as UTF-8.
  const std::vector<Case> cases = {
      {"C.UTF-8", GlyphSet::kUnicode},        {"C", GlyphSet::kAscii}, {"POSIX", GlyphSet::kAscii},
      {"xx_XX.utf8", GlyphSet::kUnicode},  // not installed: the name tells
      {"xx_XX.ISO-8859-1", GlyphSet::kAscii},
  };
  // LC_ALL is saved and later restored or unset, so the values set here don't reach other tests in
  // the same process.
  const char* saved = std::getenv("LC_ALL");
  const std::string saved_value = saved ? saved : "";
  for (const Case& c : cases) {
    ::setenv("LC_ALL", c.lc_all, 1);
    EXPECT_EQ(GlyphSetOfLocale(), c.glyphs) << "LC_ALL=" << c.lc_all;
  }
  if (saved) {
    ::setenv("LC_ALL", saved_value.c_str(), 1);
  } else {
    ::unsetenv("LC_ALL");
  }
}

}  // namespace
}  // namespace fade
