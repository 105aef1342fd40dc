#include <array>
#include <string>
#include <string_view>

#include "demo/scenes.h"
#include "demo/shown_texts.h"

namespace fade {
namespace {

struct PromptPiece {
  std::int16_t colour;
  std::string_view text;
};

// "[-Slam a key-]" on row 2 from column 33: yellow brackets, light-magenta dashes, magenta
// S and y, dark-grey middle.
constexpr TextCell kPromptStart{2, 33};
constexpr std::array<PromptPiece, 7> kPromptPieces = {{
    {14, "["},
    {13, "-"},
    {5, "S"},
    {8, "lam a ke"},
    {5, "y"},
    {13, "-"},
    {14, "]"},
}};

}  // namespace

void Fanfare(Console& con, FadeModule& module) {
  module.first_fanfare = "T180 o2 P2 P8 L8 GGG L2 E-";
  module.second_fanfare = "P24 P8 L8 FFF L2 D";
  con.music.PlayMusic(module.first_fanfare + module.second_fanfare);
}

std::string PromptText() {
  std::string text;
  for (const PromptPiece& piece : kPromptPieces) text += piece.text;
  return text;
}

void KeyPrompt(Console& con) {
  con.screen.LocateCursor(kPromptStart.row, kPromptStart.column);
  for (const PromptPiece& piece : kPromptPieces) {
    con.screen.SetTextColor(piece.colour);
    con.screen.PrintInline(piece.text);
  }
  // Any key ends the wait; which one does not matter and is not kept.
  while (con.input.PollKey().empty()) {
  }
}

}  // namespace fade
