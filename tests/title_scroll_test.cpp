/*
 * Runs the title scroll scene on the simulated PC and checks each stable, non-blank screen against
 * frames written out from the scroll's three phases. It also checks the cursor and colour left
 * afterwards, and how the time of day picks the title colour. RunTitle sets the time of day,
 * switches to screen mode 12, runs TitleScroll, and records the module's title colour and the
 * screen state from inside the run before collecting the captured screens.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "demo/scenes.h"
#include "harness.h"

namespace fade {
namespace {

using testing::Harness;
using testing::StableScreens;

struct ExpectedFrame {
  int column;
  std::string text;
};

// The frames as a viewer sees them, written out from the scroll's three phases.
std::vector<ExpectedFrame> ExpectedFrames() {
  const std::string title = "Vortexa #6";
  const std::string second = "Cinnabar Demo";
  std::vector<ExpectedFrame> frames;
  // The title enters at the right edge one letter per frame: frame n starts at column 81 - n, so
  // frame 1 shows "V" at column 80 and frame 10 shows the whole title at column 71.
  for (int n = 1; n <= 10; ++n) frames.push_back({81 - n, title.substr(0, n)});
  for (int n = 11; n <= 80; ++n) frames.push_back({81 - n, title});
  // At column 1 the second text is shown by its tail, one letter shorter each frame: frame 81
  // keeps its last 12 letters (93 - 81) and frame 92 its last one, for 92 frames in all.
  for (int n = 81; n <= 92; ++n) frames.push_back({1, second.substr(second.size() - (93 - n))});
  return frames;
}

struct Scroll {
  std::vector<StableScreens::Shot> frames;
  float title_color = 0;
  TextCell cursor_after{};
  std::uint8_t colour_after = 0;
};

Scroll RunTitle(TimeOfDay time) {
  Harness h;
  h.pc.host.time_of_day = time;
  StableScreens screens(h.pc.machine);
  Scroll scroll;
  h.Run([&] {
    h.con.screen.SetScreenMode(12);
    FadeModule module;
    TitleScroll(h.con, module);
    scroll.title_color = module.title_color;
    scroll.cursor_after = h.con.screen.state().cursor;
    scroll.colour_after = h.con.screen.state().foreground;
  });
  scroll.frames = screens.NonBlank();
  return scroll;
}

// For each frame the display must be in mode 0x12. Row 14 holds exactly the frame's text at its
// column, each of its cells has attribute 8, and every other cell on the 30 by 80 screen equals
// Cell{' ', 0, 0}.
TEST(TitleScrollTest, EveryFrameShowsItsTextAloneAtItsColumnInTheTitleColour) {
  const Scroll scroll = RunTitle({12, 0, 0, 0});
  const std::vector<ExpectedFrame> expected = ExpectedFrames();
  ASSERT_EQ(scroll.frames.size(), expected.size());
  for (std::size_t i = 0; i < expected.size(); ++i) {
    const StableScreens::Shot& shot = scroll.frames[i];
    const ExpectedFrame& frame = expected[i];
    SCOPED_TRACE("frame " + std::to_string(i + 1));
    ASSERT_EQ(shot.display_mode, 0x12);
    std::string row14(80, ' ');
    // Columns count from 1, so column - 1 is the index into the row string.
    row14.replace(static_cast<std::size_t>(frame.column - 1), frame.text.size(), frame.text);
    EXPECT_EQ(shot.Row(14), row14);
    for (int row = 1; row <= 30; ++row) {
      for (int column = 1; column <= 80; ++column) {
        const Cell& cell = shot.At(row, column);
        const bool in_text = row == 14 && column >= frame.column &&
                             column < frame.column + static_cast<int>(frame.text.size());
        if (in_text) {
          ASSERT_EQ(cell.attribute, 8) << row << "," << column;
        } else {
          ASSERT_EQ(cell, (Cell{' ', 0, 0})) << row << "," << column;
        }
      }
    }
  }
  EXPECT_EQ(scroll.cursor_after, (TextCell{15, 1}));
  EXPECT_EQ(scroll.colour_after, 8);
}

TEST(TitleScrollTest, TitleColourComesFromTheTimeOfDay) {
  struct Case {
    TimeOfDay time;
    float colour;
  };
  for (const Case& c : std::vector<Case>{{{12, 0, 0, 0}, 8},
                                         {{0, 0, 0, 0}, 11},
                                         // The first draw is 0 here, so it is drawn again.
                                         {{0, 4, 0, 50}, 13}}) {
    const Scroll scroll = RunTitle(c.time);
    EXPECT_EQ(scroll.title_color, c.colour)
        << int{c.time.hour} << ":" << int{c.time.minute} << "." << int{c.time.hundredth};
    ASSERT_FALSE(scroll.frames.empty());
    // The first frame shows a single letter at row 14, column 80, so its attribute is the title
    // colour the scroll used.
    EXPECT_EQ(scroll.frames.front().At(14, 80).attribute, c.colour);
  }
}

}  // namespace
}  // namespace fade
