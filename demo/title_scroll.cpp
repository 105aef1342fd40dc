/*
 * Plays the opening title as 92 frames, each clearing the screen, printing one frame's text on row
 * 14 and pausing; FrameAt derives each frame's column and text, and the static_asserts check it at
 * compile time.
 */
#include <string>
#include <string_view>
#include <vector>

#include "demo/pauses.h"
#include "demo/scenes.h"

namespace fade {
namespace {

constexpr std::string_view kTitle = "Vortexa #6";
constexpr std::string_view kSecondText = "Cinnabar Demo";
constexpr std::int16_t kTitleRow = 14;
constexpr int kFrames = 92;
constexpr int kRightmostColumn = 80;

struct TitleFrame {
  std::int16_t column;
  std::string_view text;
};

// Frames 1-10 slide the title in at the right edge, 11-80 move it left a column per frame,
// 81-92 show the second text losing a letter on the left per frame.
constexpr TitleFrame FrameAt(int n) {
  // Column 81 - n: frame 1 starts at column 80, frame 80 at column 1.
  const auto column = static_cast<std::int16_t>(kRightmostColumn + 1 - n);
  // While n is at most the title length, the title grows by a letter per frame, e.g. frame 8 shows
  // its first 8 characters.
  if (n <= static_cast<int>(kTitle.size())) return {column, kTitle.substr(0, n)};
  if (n <= kRightmostColumn) return {column, kTitle};
  // Frames 81 to 92 show the last 12 down to 1 characters of the second text, always from column
  // 1.
  const auto shown = static_cast<std::size_t>(kFrames + 1 - n);
  return {1, kSecondText.substr(kSecondText.size() - shown)};
}

static_assert(FrameAt(8).text == "Vortexa ");
static_assert(FrameAt(81).text == "innabar Demo");
static_assert(FrameAt(92).column == 1 && FrameAt(92).text == "o");

}  // namespace

std::vector<std::string> TitleTexts() {
  return {std::string(kTitle), std::string(kSecondText)};
}

void TitleScroll(Console& con, FadeModule& module) {
  Input& input = con.input;
  // Seeded from the timer, so the colour drawn below varies from run to run.
  input.Randomize(static_cast<double>(input.TimerSeconds()));
  do {
    // Retried while the floor of 15 times the fraction is 0, so colour 0 is never chosen.
    module.title_color =
        static_cast<float>(FloorToInt(static_cast<double>(input.RandomFraction()) * 15.0));
  } while (module.title_color == 0.0f);
  con.screen.SetTextColor(RoundToInt(module.title_color));

  for (int n = 1; n <= kFrames; ++n) {
    const TitleFrame frame = FrameAt(n);
    con.screen.ClearScreen();
    con.screen.LocateCursor(kTitleRow, frame.column);
    con.screen.PrintLine(frame.text);
    ShortPause(con);
  }
}

}  // namespace fade
