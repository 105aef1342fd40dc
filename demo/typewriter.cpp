#include <array>
#include <span>
#include <string_view>

#include "demo/pauses.h"
#include "demo/scenes.h"
#include "demo/shown_texts.h"

namespace fade {
namespace {

// One step of a typed line: the line so far redrawn in grey, then the new bright letter.
struct TypewriterStep {
  std::string_view grey;
  char letter;
};

struct TypewriterLine {
  TextCell start;
  std::span<const TypewriterStep> steps;  // the first step has no grey text
  std::string_view closing;               // the whole line in grey
};

constexpr std::int16_t kFirstLetterColour = 7;
constexpr std::int16_t kGreyColour = 8;
constexpr std::int16_t kBrightColour = 15;

// The grey texts are the data: they are not always the start of the final line (the credit
// shows a capital C and B for a while; two of the motto's letters are never typed singly).
constexpr std::array<TypewriterStep, 27> kCreditSteps = {{
    {"", 'c'},
    {"c", 'o'},
    {"co", 'd'},
    {"Cod", 'e'},
    {"Code", 'd'},
    {"Coded", ' '},
    {"Coded ", 'B'},
    {"Coded b", 'y'},
    {"coded by", ' '},
    {"coded by ", 'R'},
    {"coded by R", 'e'},
    {"coded by Re", 'x'},
    {"coded by Rex", ' '},
    {"coded by Rex ", 'D'},
    {"coded by Rex D", 'o'},
    {"coded by Rex Do", 'r'},
    {"coded by Rex Dor", 'n'},
    {"coded by Rex Dorn", ' '},
    {"coded by Rex Dorn ", 'G'},
    {"coded by Rex Dorn G", 'l'},
    {"coded by Rex Dorn Gl", 'i'},
    {"coded by Rex Dorn Gli", 'm'},
    {"coded by Rex Dorn Glim", 'm'},
    {"coded by Rex Dorn Glimm", 'e'},
    {"coded by Rex Dorn Glimme", 'r'},
    {"coded by Rex Dorn Glimmer", 'a'},
    {"coded by Rex Dorn Glimmera", 'x'},
}};

constexpr std::array<TypewriterStep, 23> kMottoSteps = {{
    {"", 'n'},
    {"n", 'u'},
    {"nu", 't'},
    {"nut", 't'},
    {"nutt", 'i'},
    {"nutti", 'n'},
    {"nuttin", ' '},
    {"nuttin ", 'b'},
    {"nuttin b", 'u'},
    {"nuttin bu", 't'},
    {"nuttin but", ' '},
    {"nuttin but ", 'd'},
    {"nuttin but d", 'e'},
    {"nuttin but de", ' '},
    {"nuttin but de ", '3'},
    {"nuttin but de 3", 'l'},
    {"nuttin but de 3l", '3'},
    {"nuttin but de 3l3", '3'},
    {"nuttin but de 3l33", 't'},
    {"nuttin but de 3l33t i", 'n'},
    {"nuttin but de 3l33t in", ' '},
    {"nuttin but de 3l33t in ", 'u'},
    {"nuttin but de 3l33t in u", 's'},
}};

constexpr TypewriterLine kCredit{{1, 1}, kCreditSteps, "coded by Rex Dorn Glimmerax"};
constexpr TypewriterLine kMotto{{19, 25}, kMottoSteps, "nuttin but de 3l33t in us"};

void Type(Console& con, FadeModule& module, const TypewriterLine& line) {
  Screen& screen = con.screen;
  bool first = true;
  for (const TypewriterStep& step : line.steps) {
    screen.LocateCursor(line.start.row, line.start.column);
    if (first) {
      screen.SetTextColor(kFirstLetterColour);
      first = false;
    } else {
      screen.SetTextColor(kGreyColour);
      screen.PrintInline(step.grey);
      screen.SetTextColor(kBrightColour);
    }
    screen.PrintInline(std::string_view(&step.letter, 1));
    TypeDelay(con, module);
  }
  screen.LocateCursor(line.start.row, line.start.column);
  screen.SetTextColor(kGreyColour);
  screen.PrintInline(line.closing);
}

}  // namespace

std::string_view CreditText() {
  return kCredit.closing;
}

std::string_view MottoText() {
  return kMotto.closing;
}

void TypedCredit(Console& con, FadeModule& module) {
  Type(con, module, kCredit);
}

void TypedMotto(Console& con, FadeModule& module) {
  Type(con, module, kMotto);
}

}  // namespace fade
