/*
 * Tests that the Dialogue scene and FadeLine draw each line at its expected row and columns and
 * fade it through a sequence of colours. A row of dashes stays on screen throughout as a
 * separator. Each scene runs in a Harness after SetScreenMode(12), where the display reports mode
 * 0x13, while StableScreens records every settled screen. The tests compare those shots cell by
 * cell against kLines and PrintColours. RunFadeLine makes one FadeLine call, reads the display
 * state as it returns and checks standard output for "Illegal function call".
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "demo/scenes.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;
using testing::RowText;
using testing::StableScreens;

// Row 12 reads as these 39 dashes followed by a blank 40th column.
const std::string kSeparator(39, '-');

// The row and the inclusive first and last columns a line must cover. last - first + 1 equals the
// text length, so "Yea." at 19 to 22 covers four cells.
struct Line {
  int row;
  std::string text;
  int first_column;
  int last_column;
};

// Each line with the cells it must cover.
const std::vector<Line> kLines = {
    {1, "REX DORN GLIMMERAX (the pimp):          ", 1, 40},
    {13, "LAWNMoWERMAN 3l33t(the bitch):        ", 2, 39},
    {10, "Check this out man...", 10, 30},
    {11, "this is for vortexa #6", 10, 31},
    {13, "you're just a big 'ol pimp.", 8, 34},
    {10, "what the fuck does that have to do with", 2, 40},
    {11, "anything?", 16, 24},
    {13, "i dunno. i forgot", 12, 28},
    {10, "dumbshit", 17, 24},
    {13, "DON'T YOU DARE TALK TO LAWNMoWERMAN ", 3, 38},
    {14, "3l33t THAT WAY. even if we are...", 4, 36},
    {10, "...the same person.", 12, 30},
    {13, "Yea.", 19, 22},
    {10, "Shit, can you believe we coded", 6, 35},
    {11, "this all in...", 14, 27},
    {13, "basic.", 18, 23},
    {10, "yea..", 18, 22},
    {13, "well we our a very talented scenster.", 2, 38},
    {14, "shit!!!", 18, 24},
    {10, "what?", 18, 22},
    {13, "we forgot to mention an alien playing", 2, 38},
    {14, "basketball on the moon", 10, 31},
    {10, "we just did", 16, 26},
    {13, "oh. shouldn't we do something more?", 4, 38},
    {14, "by the way, the music at the beginning", 2, 39},
    {15, "sucked", 18, 23},
    {10, "i know...i was really bored shut up", 4, 38},
    {13, "h0h0h0....represent 555", 10, 32},
    {10, "represent vox", 14, 26},
    {13, "represent vortexa", 12, 28},
    {10, "represent outfit 4096", 10, 30},
    {13, "quit representing, you sound lame", 4, 36},
    {10, "you're the one who started bbsing", 4, 36},
    {13, "no you did, mr. warez pup", 8, 32},
    {10, "shutup.", 18, 24},
    {13, "lamer", 18, 22},
    {10, "no you're the lamer", 12, 30},
    {13, "who got kicked off Crimson Caverns?", 4, 38},
    {10, "man fuck you. who did that lit", 6, 35},
    {11, "in vortexa #6", 14, 26},
    {13, "you!", 19, 22},
    {10, "no you!", 18, 24},
    {13, "no you!", 18, 24},
    {10, "no you!", 18, 24},
};

// The colours the line is printed in, pass by pass: up the grey ramp and back down.
std::vector<int> PrintColours() {
  // Gives 31 values: 16 up to 30 is fifteen values, then 31 down to 16 is sixteen more. So 31
  // appears once, and 16 both opens and closes the list.
  std::vector<int> colours;
  for (int c = 16; c <= 30; ++c) colours.push_back(c);
  for (int c = 31; c >= 16; --c) colours.push_back(c);
  return colours;
}

// Only the line (in `colour`) and the separator (white) are on the screen.
void ExpectLineAndSeparator(const StableScreens::Shot& shot, const Line& line, int colour) {
  // Scans the whole 25-by-40 grid, so any cell that is neither separator nor line must equal
  // Cell{' ', 0, 0}.
  for (int row = 1; row <= 25; ++row) {
    for (int column = 1; column <= 40; ++column) {
      const Cell& cell = shot.At(row, column);
      if (row == 12 && column <= 39) {
        ASSERT_EQ(cell, (Cell{'-', 15, 0})) << "separator at " << column;
      } else if (row == line.row && column >= line.first_column && column <= line.last_column) {
        // The offset from first_column indexes the text, so cell first_column holds text[0].
        ASSERT_EQ(cell.character, line.text[static_cast<std::size_t>(column - line.first_column)]);
        ASSERT_EQ(cell.attribute, colour) << "colour at " << column;
      } else {
        ASSERT_EQ(cell, (Cell{' ', 0, 0})) << "stray cell at " << row << "," << column;
      }
    }
  }
}

TEST(DialogueTest, EveryLineFadesAtItsPlaceThroughTheGreyRamp) {
  Harness h;
  StableScreens screens(h.pc.machine, &h.con.screen);
  h.Run([&] {
    h.con.screen.SetScreenMode(12);
    Dialogue(h.con);
  });
  const auto shots = screens.NonBlank();
  const std::vector<int> colours = PrintColours();
  // Per line: the separator alone during the first wait, then the line after each of the
  // first 30 prints (the 31st, in black, is followed by the clear at once).
  ASSERT_EQ(shots.size(), kLines.size() * 31);
  for (std::size_t i = 0; i < kLines.size(); ++i) {
    const Line& line = kLines[i];
    SCOPED_TRACE("call " + std::to_string(i + 1) + " \"" + line.text + "\"");
    ASSERT_EQ(line.last_column - line.first_column + 1, static_cast<int>(line.text.size()));
    // Line i's shots start at i * 31; the 44 lines make 1364 shots in all.
    const StableScreens::Shot& first = shots[i * 31];
    EXPECT_EQ(first.display_mode, 0x13);
    EXPECT_EQ(first.Row(12), kSeparator + " ");
    EXPECT_EQ(first.At(12, 1).attribute, 15);
    EXPECT_EQ(first.Row(line.row), std::string(40, ' '));
    // The colour set for each pass, in order, as the wait before its print shows it.
    std::vector<int> set_colours = {first.foreground};
    // Shot p shows the line in colours[p - 1], the colour it was printed in. Its foreground is
    // already the colour set for the next pass, which is why the collected foregrounds equal
    // PrintColours.
    for (std::size_t pass = 1; pass < 31; ++pass) {
      const StableScreens::Shot& shot = shots[i * 31 + pass];
      ExpectLineAndSeparator(shot, line, colours[pass - 1]);
      set_colours.push_back(shot.foreground);
    }
    EXPECT_EQ(set_colours, colours);
  }
}

// Holds what RunFadeLine reads once FadeLine returns, plus every settled shot taken during the
// call. only_separator stays true unless some row other than 12 holds text.
struct ReturnState {
  bool raised = false;
  std::string separator_row;
  int separator_colour = -1;
  bool only_separator = true;
  std::uint8_t display_mode = 0;
  std::uint8_t foreground = 0;
  TextCell cursor{};
  std::vector<StableScreens::Shot> shots;
};

// Runs one FadeLine on a fresh harness with standard output set to kFile. raised is true when that
// output contains "Illegal function call", which the centring test expects for a 41-character
// line.
ReturnState RunFadeLine(std::int16_t row, const std::string& text) {
  MachineConfig config;
  config.standard_output = HandleDevice::kFile;
  Harness h(config);
  StableScreens screens(h.pc.machine, &h.con.screen);
  ReturnState result;
  h.Run([&] {
    h.con.screen.SetScreenMode(12);
    FadeLine(h.con, row, text);
    const DisplayAdapter& display = h.display();
    result.separator_row = RowText(display, 12);
    result.separator_colour = testing::CellAt(display, 12, 1).attribute;
    for (int r = 1; r <= 25; ++r) {
      if (r != 12 && RowText(display, r) != std::string(40, ' ')) result.only_separator = false;
    }
    result.display_mode = display.mode().number;
    result.foreground = h.con.screen.state().foreground;
    result.cursor = h.con.screen.state().cursor;
  });
  result.raised = h.pc.host.standard_output.find("Illegal function call") != std::string::npos;
  result.shots = screens.NonBlank();
  return result;
}

// The line's own row is left blank. The separator is left in colour 16, the last value of
// PrintColours, with foreground 15 and the cursor at column 1 of the line's row.
TEST(DialogueTest, FadeLineReturnsOnABlankScreenWithTheSeparatorInBlack) {
  const ReturnState state = RunFadeLine(13, "Yea.");
  EXPECT_EQ(state.display_mode, 0x13);
  EXPECT_EQ(state.foreground, 15);
  EXPECT_EQ(state.cursor, (TextCell{13, 1}));
  EXPECT_EQ(state.separator_row, kSeparator + " ");
  EXPECT_EQ(state.separator_colour, 16);
  EXPECT_TRUE(state.only_separator);
}

// The exact centre start is (40 - n) / 2 + 1, and when that falls on a half the even neighbour is
// taken. For example, 21 characters give 10.5, so column 10, and 5 characters give 18.5, so column
// 18.
TEST(DialogueTest, CentringTakesTheEvenColumnForOddLengths) {
  struct Case {
    std::size_t length;
    int first_column;  // 0: the placement fails
  };
  for (const Case& c :
       std::vector<Case>{{40, 1}, {39, 2}, {21, 10}, {7, 18}, {5, 18}, {0, 21}, {41, 0}}) {
    SCOPED_TRACE("length " + std::to_string(c.length));
    const std::string text(c.length, 'x');
    const ReturnState state = RunFadeLine(10, text);
    EXPECT_EQ(state.raised, c.first_column == 0);
    // An empty text and a failed placement both leave row 10 blank in every shot, so no start
    // column can be measured.
    if (c.first_column == 0 || c.length == 0) {
      for (const auto& shot : state.shots) EXPECT_EQ(shot.Row(10), std::string(40, ' '));
      continue;
    }
    ASSERT_GE(state.shots.size(), 2u);
    // shots[1] is the first print; shots[0] holds only the separator.
    const std::string row = state.shots[1].Row(10);
    EXPECT_EQ(static_cast<int>(row.find('x')) + 1, c.first_column);
    EXPECT_EQ(row.find_last_of('x') - row.find('x') + 1, c.length);
  }
}

}  // namespace
}  // namespace fade
