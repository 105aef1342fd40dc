/*
 * Tests the console's Screen driving a simulated VGA display. The tests cover mode switches, range
 * checks on colours and cursor positions, the pending wrap at the last column, scrolling at the
 * window bottom, and clearing. Each test builds a SimulatedPc, puts a Console on its machine and
 * has the screen adopt the display, then checks results through the screen's state() and the
 * display's cells, registers and cursor. The failure table runs every case on its own fresh
 * machine, so no case sees state left by another.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "console/run_time_error.h"
#include "harness.h"

namespace fade {
namespace {

using testing::CellAt;
using testing::RowText;
using testing::ScreenIsBlank;

// A console straight on a simulated VGA found in 80 x 25 text, without start-up around it.
class ScreenTest : public ::testing::Test {
 protected:
  // The Console is built on pc.machine, so pc must already exist; the declaration order of the
  // members below ensures this.
  ScreenTest() : con(pc.machine) { con.screen.AdoptDisplay(); }

  Screen& screen() { return con.screen; }
  DisplayAdapter& display() { return pc.machine.display; }

  // Declared before con because members are constructed in declaration order and con's constructor
  // takes pc.machine.
  SimulatedPc pc;
  Console con;
};

// One row of the failure table: the mode to be in, the call to make, and whether that call must
// raise.
struct FailureCase {
  const char* name;
  int mode;  // the mode selected before the call
  std::function<void(Screen&)> call;
  bool fails;
};

// The table marks each range boundary. Mode 13 is 40 x 25, so (25, 1) and (24, 40) pass while (26,
// 1) and (1, 41) fail. Mode 12 is 80 x 30, and mode 0 entered from 12 is 80 x 25. Rows and columns
// start at 1, so 0 fails. Foregrounds run 0 to 15 in mode 12, 0 to 255 in mode 13 and 0 to 31 in
// mode 0, where a background of 0 to 15 is also taken.
TEST_F(ScreenTest, FailuresRaiseErrorFiveAndChangeNothing) {
  const std::vector<FailureCase> cases = {
      {"SetScreenMode(-1)", 12, [](Screen& s) { s.SetScreenMode(-1); }, true},
      {"SetScreenMode(256)", 12, [](Screen& s) { s.SetScreenMode(256); }, true},
      {"SetScreenMode(14)", 12, [](Screen& s) { s.SetScreenMode(14); }, true},
      {"SetScreenMode(5)", 12, [](Screen& s) { s.SetScreenMode(5); }, true},
      {"SetTextColor(15) in 12", 12, [](Screen& s) { s.SetTextColor(15); }, false},
      {"SetTextColor(16) in 12", 12, [](Screen& s) { s.SetTextColor(16); }, true},
      {"SetTextColor(1) in 11", 11, [](Screen& s) { s.SetTextColor(1); }, true},
      {"SetTextColor(255) in 13", 13, [](Screen& s) { s.SetTextColor(255); }, false},
      {"SetTextColor(256) in 13", 13, [](Screen& s) { s.SetTextColor(256); }, true},
      {"SetTextColor(31) in 0", 0, [](Screen& s) { s.SetTextColor(31); }, false},
      {"SetTextColor(32) in 0", 0, [](Screen& s) { s.SetTextColor(32); }, true},
      {"SetTextColor(7, 15) in 0", 0, [](Screen& s) { s.SetTextColor(7, 15); }, false},
      {"SetTextColor(7, 16) in 0", 0, [](Screen& s) { s.SetTextColor(7, 16); }, true},
      {"SetTextColor(7, 1) in 12", 12, [](Screen& s) { s.SetTextColor(7, 1); }, true},
      {"SetTextColor(-1) in 0", 0, [](Screen& s) { s.SetTextColor(-1); }, true},
      {"SetTextColor(-1) in 11", 11, [](Screen& s) { s.SetTextColor(-1); }, true},
      {"SetTextColor(-1) in 12", 12, [](Screen& s) { s.SetTextColor(-1); }, true},
      {"SetTextColor(-1) in 13", 13, [](Screen& s) { s.SetTextColor(-1); }, true},
      {"LocateCursor(25, 1) in 13", 13, [](Screen& s) { s.LocateCursor(25, 1); }, false},
      {"LocateCursor(24, 40) in 13", 13, [](Screen& s) { s.LocateCursor(24, 40); }, false},
      {"LocateCursor(26, 1) in 13", 13, [](Screen& s) { s.LocateCursor(26, 1); }, true},
      {"LocateCursor(1, 41) in 13", 13, [](Screen& s) { s.LocateCursor(1, 41); }, true},
      {"LocateCursor(1, 0) in 13", 13, [](Screen& s) { s.LocateCursor(1, 0); }, true},
      {"LocateCursor(0, 1) in 13", 13, [](Screen& s) { s.LocateCursor(0, 1); }, true},
      {"LocateCursor(30, 80) in 12", 12, [](Screen& s) { s.LocateCursor(30, 80); }, false},
      {"LocateCursor(31, 1) in 12", 12, [](Screen& s) { s.LocateCursor(31, 1); }, true},
      {"LocateCursor(-1, 1) in 12", 12, [](Screen& s) { s.LocateCursor(-1, 1); }, true},
      {"LocateCursor(25, 80) in 0", 0, [](Screen& s) { s.LocateCursor(25, 80); }, false},
      {"LocateCursor(26, 1) in 0", 0, [](Screen& s) { s.LocateCursor(26, 1); }, true},
  };
  // A fresh machine and console for each case, so a call that passes cannot disturb the cases
  // after it.
  for (const FailureCase& c : cases) {
    SCOPED_TRACE(c.name);
    SimulatedPc fresh;
    Console console(fresh.machine);
    console.screen.AdoptDisplay();
    // Mode 0 is entered from mode 12 so that the text mode has 80 columns, which the (25, 80) and
    // (26, 1) cases rely on.
    if (c.mode == 0) {
      console.screen.SetScreenMode(12);  // a real switch into text mode
    }
    console.screen.SetScreenMode(static_cast<std::int16_t>(c.mode));
    // A moved cursor and printed text give a failing call something to disturb, so a partial
    // change shows up in the comparison below.
    console.screen.LocateCursor(3, 4);
    console.screen.PrintInline("abc");
    // The screen state and a copy of every display cell, taken just before the call under test.
    const ScreenState before = console.screen.state();
    const std::vector<Cell> cells(fresh.machine.display.cells().begin(),
                                  fresh.machine.display.cells().end());
    bool raised = false;
    try {
      c.call(console.screen);
    } catch (const RunTimeError& e) {
      raised = true;
      EXPECT_EQ(e.number, kIllegalFunctionCall);
    }
    // Checks both ways: a boundary value that should pass must not raise.
    EXPECT_EQ(raised, c.fails);
    // State and cells are compared only after a raise; a call that succeeds is free to change
    // them.
    if (raised) {
      EXPECT_TRUE(console.screen.state() == before);
      EXPECT_TRUE(std::equal(cells.begin(), cells.end(), fresh.machine.display.cells().begin()));
    }
  }
}

TEST_F(ScreenTest, ModeSwitchGivesBlankGridCursorHomeAndDefaultColour) {
  screen().SetScreenMode(12);
  EXPECT_EQ(display().mode().number, 0x12);
  EXPECT_EQ(screen().state().columns, 80);
  EXPECT_EQ(screen().state().rows, 30);
  EXPECT_EQ(screen().state().foreground, 15);
  EXPECT_EQ(screen().state().cursor, (TextCell{1, 1}));
  // The scrolling window ends one row above the last of the 30 rows; the last row lies outside it,
  // as the scrolling test shows.
  EXPECT_EQ(screen().state().window_bottom, 29);
  EXPECT_TRUE(ScreenIsBlank(display()));

  screen().SetScreenMode(13);
  EXPECT_EQ(display().mode().number, 0x13);
  EXPECT_EQ(display().columns(), 40);
  EXPECT_EQ(display().rows(), 25);
  // Mode 13 loads colour registers 16 to 31 with the default grey ramp, one equal level per RGB
  // channel; the two checks after the loop pin its ends to black and full 6-bit white (63).
  for (int i = 0; i < 16; ++i) {
    const std::uint8_t level = kDefaultGreyRamp[i];
    EXPECT_EQ(display().colour_registers()[16 + i], (Rgb6{level, level, level})) << "index " << i;
  }
  EXPECT_EQ(display().colour_registers()[16], (Rgb6{0, 0, 0}));
  EXPECT_EQ(display().colour_registers()[31], (Rgb6{63, 63, 63}));
}

// The hardware mode for text depends on the mode before it: after 13 it is 0x01 with 40 columns,
// after 11 it is 0x03 with 80 columns and foreground 7.
TEST_F(ScreenTest, TextModeTakesFortyColumnsOnlyFromModeThirteen) {
  screen().SetScreenMode(13);
  screen().SetScreenMode(0);
  EXPECT_EQ(display().mode().number, 0x01);
  EXPECT_EQ(screen().state().columns, 40);
  EXPECT_EQ(screen().state().rows, 25);

  screen().SetScreenMode(11);
  screen().SetScreenMode(0);
  EXPECT_EQ(display().mode().number, 0x03);
  EXPECT_EQ(screen().state().columns, 80);
  EXPECT_EQ(screen().state().foreground, 7);

  screen().ClearScreen();
  screen().PrintInline("Q");
  // The cell holds the character with foreground 7 on background 0, the colour that the switch to
  // text mode set.
  EXPECT_EQ(CellAt(display(), 1, 1), (Cell{'Q', 7, 0}));
}

// Re-selecting the current mode neither redraws (the display generation is unchanged) nor costs
// machine time, and it keeps the cursor at (5, 6) after "A" and the colour 20.
TEST_F(ScreenTest, SwitchToTheCurrentModeChangesNothing) {
  screen().SetScreenMode(13);
  screen().SetTextColor(20);
  screen().LocateCursor(5, 5);
  screen().PrintInline("A");
  const std::uint64_t generation = display().generation();
  const std::uint64_t before_cycles = pc.machine.clock.now_cycles();

  screen().SetScreenMode(13);
  EXPECT_EQ(display().generation(), generation);
  EXPECT_EQ(pc.machine.clock.now_cycles(), before_cycles);
  EXPECT_EQ(screen().state().cursor, (TextCell{5, 6}));
  screen().PrintInline("B");
  EXPECT_EQ(CellAt(display(), 5, 5), (Cell{'A', 20, 0}));
  EXPECT_EQ(CellAt(display(), 5, 6), (Cell{'B', 20, 0}));
}

// Writing in the last column does not wrap at once. The PrintLine after "x" at (14, 80) advances
// one line to (15, 1), not two.
TEST_F(ScreenTest, LastColumnLeavesAPendingWrapAndOneLineAdvance) {
  screen().SetScreenMode(12);
  screen().LocateCursor(14, 80);
  screen().PrintLine("x");
  EXPECT_EQ(CellAt(display(), 14, 80).character, 'x');
  EXPECT_EQ(screen().state().cursor, (TextCell{15, 1}));

  // "ab" from column 79 leaves the cursor at column 81, one past the edge. Row 4 stays blank until
  // "c" performs the wrap and lands at (4, 1).
  screen().LocateCursor(3, 79);
  screen().PrintInline("ab");
  EXPECT_EQ(screen().state().cursor, (TextCell{3, 81}));
  EXPECT_EQ(CellAt(display(), 4, 1).character, ' ');
  screen().PrintInline("c");
  EXPECT_EQ(CellAt(display(), 4, 1).character, 'c');
  EXPECT_EQ(screen().state().cursor, (TextCell{4, 2}));

  // The same in mode 13: 40 characters fill row 7 exactly, and the line advance after them lands
  // on row 8.
  screen().SetScreenMode(13);
  const std::string forty(40, '#');
  screen().LocateCursor(7, 1);
  screen().PrintLine(forty);
  EXPECT_EQ(RowText(display(), 7), forty);
  EXPECT_EQ(screen().state().cursor, (TextCell{8, 1}));
}

// Mode 13 has 25 rows and the window ends at 24. A line advance from row 24 scrolls rows 1 to 24
// up by one, so "first" is lost, "second" rises to row 1, "short" to row 23 and row 24 comes up
// blank, while "bottom" on row 25 stays put.
TEST_F(ScreenTest, LineAdvanceAtTheWindowBottomScrollsAndKeepsTheLastRow) {
  screen().SetScreenMode(13);
  screen().LocateCursor(1, 1);
  screen().PrintInline("first");
  screen().LocateCursor(2, 1);
  screen().PrintInline("second");
  screen().LocateCursor(25, 1);
  screen().PrintInline("bottom");
  screen().LocateCursor(24, 1);
  screen().PrintLine("short");

  EXPECT_EQ(RowText(display(), 1).substr(0, 6), "second");
  EXPECT_EQ(RowText(display(), 23).substr(0, 5), "short");
  EXPECT_EQ(RowText(display(), 24), std::string(40, ' '));
  EXPECT_EQ(RowText(display(), 25).substr(0, 6), "bottom");
  EXPECT_EQ(screen().state().cursor, (TextCell{24, 1}));

  // From the last row a line advance counts as from the window's bottom row.
  screen().LocateCursor(25, 1);
  screen().PrintLine("");
  EXPECT_EQ(screen().state().cursor, (TextCell{24, 1}));
  EXPECT_EQ(RowText(display(), 25).substr(0, 6), "bottom");
}

// Overprinting a cell replaces its character and its colour together: "c" in colour 16 leaves
// nothing of "C" in 31.
TEST_F(ScreenTest, CellsAreWrittenWholeInTheCurrentColour) {
  screen().SetScreenMode(13);
  screen().SetTextColor(31);
  screen().LocateCursor(4, 1);
  screen().PrintInline("C");
  screen().SetTextColor(16);
  screen().LocateCursor(4, 1);
  screen().PrintInline("c");
  EXPECT_EQ(CellAt(display(), 4, 1), (Cell{'c', 16, 0}));

  screen().SetScreenMode(0);
  screen().SetTextColor(31);
  // 31 is 16 + 15, giving foreground 15 in the low four bits plus the blink bit 0x80, so the
  // attribute is 0x8F.
  EXPECT_EQ(screen().state().text_attribute, 0x8F);  // blinking white
  EXPECT_EQ(screen().state().fill_attribute, 0x8F);
  screen().SetTextColor(8);
  screen().PrintInline("g");
  // The cell stores plain foreground 8 and background 0, not the packed attribute.
  EXPECT_EQ(CellAt(display(), 1, 1), (Cell{'g', 8, 0}));
}

TEST_F(ScreenTest, ClearScreenBlanksEveryCellAndHomesTheCursor) {
  screen().SetScreenMode(12);
  screen().SetTextColor(9);
  // Fills all 30 x 80 cells of mode 12 with '*' in colour 9 before clearing.
  for (std::int16_t row = 1; row <= 30; ++row) {
    screen().LocateCursor(row, 1);
    screen().PrintInline(std::string(80, '*'));
  }
  screen().ClearScreen();
  EXPECT_TRUE(ScreenIsBlank(display()));
  EXPECT_EQ(screen().state().cursor, (TextCell{1, 1}));

  screen().SetScreenMode(0);
  screen().SetTextColor(14);
  screen().ClearScreen();
  // In text mode the clear fills every cell with a space in the current foreground, 14, on
  // background 0.
  for (const Cell& cell : display().cells()) ASSERT_EQ(cell, (Cell{' ', 14, 0}));
}

TEST_F(ScreenTest, TextModeHidesTheHardwareCursorWhenPlacingIt) {
  screen().SetScreenMode(12);
  screen().SetScreenMode(0);
  screen().LocateCursor(10, 20);
  EXPECT_TRUE(display().cursor_hidden());
  // The hardware cursor is 0-based, so row 10, column 20 becomes (9, 19).
  EXPECT_EQ(display().cursor_row(), 9);
  EXPECT_EQ(display().cursor_column(), 19);
}

}  // namespace
}  // namespace fade
