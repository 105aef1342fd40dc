#include <array>
#include <string>
#include <string_view>
#include <vector>

#include "demo/scenes.h"
#include "demo/shown_texts.h"

namespace fade {
namespace {

constexpr std::string_view kSeparator = "---------------------------------------";
constexpr std::int16_t kSeparatorRow = 12;
constexpr std::int16_t kFirstGrey = 16;  // black in the 256-colour mode's grey ramp
constexpr std::int16_t kLastGrey = 31;   // white
constexpr std::int16_t kRepositionings = 1200;
constexpr std::int16_t kWhite = 15;
constexpr float kCentreColumn = 21.0f;
constexpr float kHalf = 2.0f;

struct DialogueLine {
  std::int16_t row;
  std::string_view text;
};

// The exchange, one line at a time: headers on rows 1 and 13, then the first speaker above
// the separator (rows 10, 11) and the second below it (rows 13 to 15). Trailing blanks count
// for the centring.
constexpr std::array<DialogueLine, 44> kDialogue = {{
    {1, "REX DORN GLIMMERAX (the pimp):          "},
    {13, "LAWNMoWERMAN 3l33t(the bitch):        "},
    {10, "Check this out man..."},
    {11, "this is for vortexa #6"},
    {13, "you're just a big 'ol pimp."},
    {10, "what the fuck does that have to do with"},
    {11, "anything?"},
    {13, "i dunno. i forgot"},
    {10, "dumbshit"},
    {13, "DON'T YOU DARE TALK TO LAWNMoWERMAN "},
    {14, "3l33t THAT WAY. even if we are..."},
    {10, "...the same person."},
    {13, "Yea."},
    {10, "Shit, can you believe we coded"},
    {11, "this all in..."},
    {13, "basic."},
    {10, "yea.."},
    {13, "well we our a very talented scenster."},
    {14, "shit!!!"},
    {10, "what?"},
    {13, "we forgot to mention an alien playing"},
    {14, "basketball on the moon"},
    {10, "we just did"},
    {13, "oh. shouldn't we do something more?"},
    {14, "by the way, the music at the beginning"},
    {15, "sucked"},
    {10, "i know...i was really bored shut up"},
    {13, "h0h0h0....represent 555"},
    {10, "represent vox"},
    {13, "represent vortexa"},
    {10, "represent outfit 4096"},
    {13, "quit representing, you sound lame"},
    {10, "you're the one who started bbsing"},
    {13, "no you did, mr. warez pup"},
    {10, "shutup."},
    {13, "lamer"},
    {10, "no you're the lamer"},
    {13, "who got kicked off Crimson Caverns?"},
    {10, "man fuck you. who did that lit"},
    {11, "in vortexa #6"},
    {13, "you!"},
    {10, "no you!"},
    {13, "no you!"},
    {10, "no you!"},
}};

// The line's start column: 21 - L / 2, halves to the even column. It is computed anew at every
// repositioning from a fresh read of the length, as the fade's pace is this very work.
std::int16_t CentredColumn(const std::string& text) {
  const volatile std::int16_t length = static_cast<std::int16_t>(text.size());
  return RoundToInt(static_cast<double>(kCentreColumn) -
                    static_cast<double>(length) / static_cast<double>(kHalf));
}

void Pass(Console& con, const std::int16_t& row, const std::string& text) {
  for (std::int16_t repetition = 1; repetition <= kRepositionings; ++repetition) {
    con.screen.LocateCursor(row, CentredColumn(text));
  }
  con.screen.PrintLine(text);
}

}  // namespace

void FadeLine(Console& con, const std::int16_t& row, const std::string& text) {
  Screen& screen = con.screen;
  std::int16_t colour = kFirstGrey;
  screen.ClearScreen();
  screen.SetScreenMode(13);
  screen.LocateCursor(kSeparatorRow, 1);
  screen.PrintLine(kSeparator);
  for (;;) {
    screen.LocateCursor(1, 1);
    if (colour >= kLastGrey) break;
    screen.SetTextColor(colour);
    ++colour;
    Pass(con, row, text);
  }
  for (;;) {
    screen.LocateCursor(1, 1);
    if (colour == kFirstGrey - 1) break;
    screen.SetTextColor(colour);
    --colour;
    Pass(con, row, text);
  }
  // The separator is drawn again in the last fade colour, black: the screen stays blank.
  screen.ClearScreen();
  screen.LocateCursor(kSeparatorRow, 1);
  screen.PrintLine(kSeparator);
  screen.SetTextColor(kWhite);
}

std::vector<std::string_view> DialogueTexts() {
  std::vector<std::string_view> texts;
  for (const DialogueLine& line : kDialogue) texts.push_back(line.text);
  return texts;
}

void Dialogue(Console& con) {
  for (const DialogueLine& line : kDialogue) {
    const std::int16_t row = line.row;
    const std::string text(line.text);
    FadeLine(con, row, text);
  }
}

}  // namespace fade
