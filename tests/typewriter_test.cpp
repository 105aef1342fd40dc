/*
 * Checks the two typed-line scenes, the credit and the motto, step by step. Each stable, non-blank
 * screen must show the line typed so far in grey (attribute 8) up to one brighter last letter.
 * Once the scene ends, the whole line must be grey, the foreground 8 and the cursor just past the
 * line. Each TypedLine bundles the mode set-up, the scene, where the line sits, its final text,
 * its step count, and a step_view giving the visible text and bright column for step s.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "demo/scenes.h"
#include "harness.h"

namespace fade {
namespace {

using testing::CellAt;
using testing::Harness;
using testing::RowText;
using testing::StableScreens;

struct TypedLine {
  const char* name;
  std::function<void(Console&)> prepare;  // the mode the line is typed in
  std::function<void(Console&, FadeModule&)> scene;
  int row;
  int start_column;
  std::string final_text;
  // What a step shows: the visible line and the column of its bright letter.
  std::function<std::pair<std::string, int>(int step)> step_view;
  int steps;
};

std::vector<TypedLine> Lines() {
  const std::string credit = "coded by Rex Dorn Glimmerax";
  const std::string motto = "nuttin but de 3l33t in us";
  return {
      {"credit", [](Console& con) { con.screen.SetScreenMode(12); }, TypedCredit, 1, 1, credit,
       [credit](int s) -> std::pair<std::string, int> {
         // The capital C (steps 4 to 8) and the capital B (step 7) are shown for a while.
         static const std::vector<std::string> early = {
             "c", "co", "cod", "Code", "Coded", "Coded ", "Coded B", "Coded by", "coded by "};
         // The first nine steps are not prefixes of the credit, so they come from the table. From
         // step 10 the step shows the credit's first s letters. Because the line starts at column
         // 1, the bright letter at column s is the last one shown; for example, step 10 shows
         // "coded by R" with column 10 bright.
         if (s <= 9) return {early[s - 1], s};
         return {credit.substr(0, s), s};
       },
       27},
      {"motto",
       [](Console& con) {
         con.screen.SetScreenMode(12);
         con.screen.SetScreenMode(11);
         con.screen.SetScreenMode(0);
         con.screen.ClearScreen();
       },
       TypedMotto, 19, 25, motto,
       [motto](int s) -> std::pair<std::string, int> {
         // The blank and the "i" after "3l33t" arrive together with step 20's grey text.
         if (s <= 19) return {motto.substr(0, s), 24 + s};
         // The motto starts at column 25, so step s showing s letters has its last letter at 24 +
         // s. From step 20 two more characters are visible, giving s + 2 letters and a bright
         // column of 26 + s; step 23 shows all 25 letters with column 49 bright.
         return {motto.substr(0, s + 2), 26 + s};
       },
       23},
  };
}

TEST(TypewriterTest, EveryStepShowsAGreyLineWithOneBrightLetterAfterIt) {
  for (const TypedLine& line : Lines()) {
    SCOPED_TRACE(line.name);
    Harness h;
    StableScreens screens(h.pc.machine);
    TextCell cursor_after{};
    std::uint8_t colour_after = 0;
    std::string row_after;
    bool all_grey = true;
    h.Run([&] {
      line.prepare(h.con);
      FadeModule module;
      line.scene(h.con, module);
      cursor_after = h.con.screen.state().cursor;
      colour_after = h.con.screen.state().foreground;
      row_after = RowText(h.display(), line.row);
      // Read inside the run, after the scene has returned, so it reflects the final display and
      // not a captured frame.
      for (int c = 0; c < static_cast<int>(line.final_text.size()); ++c) {
        all_grey = all_grey && CellAt(h.display(), line.row, line.start_column + c).attribute == 8;
      }
    });

    const auto shots = screens.NonBlank();
    ASSERT_EQ(shots.size(), static_cast<std::size_t>(line.steps));
    for (int s = 1; s <= line.steps; ++s) {
      SCOPED_TRACE("step " + std::to_string(s));
      const auto& shot = shots[static_cast<std::size_t>(s - 1)];
      const auto [visible, bright_column] = line.step_view(s);
      std::string expected_row(shot.columns, ' ');
      expected_row.replace(static_cast<std::size_t>(line.start_column - 1), visible.size(),
                           visible);
      EXPECT_EQ(shot.Row(line.row), expected_row);
      for (int c = line.start_column; c < line.start_column + static_cast<int>(visible.size());
           ++c) {
        // Letters before the bright column must be grey. The bright letter is 7 on the first step
        // and 15 on every later step.
        const int expected_colour = c < bright_column ? 8 : (s == 1 ? 7 : 15);
        EXPECT_EQ(shot.At(line.row, c).attribute, expected_colour) << "column " << c;
      }
    }
    std::string expected_final(row_after.size(), ' ');
    expected_final.replace(static_cast<std::size_t>(line.start_column - 1), line.final_text.size(),
                           line.final_text);
    EXPECT_EQ(row_after, expected_final);
    EXPECT_TRUE(all_grey);
    EXPECT_EQ(colour_after, 8);
    // The cursor ends on the line's row one column past its last letter: 1 + 27 = 28 for the
    // credit and 25 + 25 = 50 for the motto.
    EXPECT_EQ(cursor_after,
              (TextCell{static_cast<std::int16_t>(line.row),
                        static_cast<std::int16_t>(line.start_column + line.final_text.size())}));
  }
}

}  // namespace
}  // namespace fade
