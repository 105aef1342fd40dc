#include "host/terminal/terminal_glyphs.h"

#include <algorithm>
#include <array>
#include <string_view>

#include "host/system/locale_charset.h"
#include "host/system/terminal_text.h"
#include "machine/code_page_437.h"

namespace fade {
namespace {

// ASCII stand-ins for the PC character set's glyphs outside ASCII, by code: symbols and arrows
// (00h-1Fh, 7Fh), letters without their accents (80h-AFh), shades, box lines as | - = +, and
// blocks as # (B0h-DFh), Greek and mathematical signs (E0h-FFh).
constexpr std::string_view kLowStandIns = " oo*****#o#??##*><|!PS_|^v><L-^v";
constexpr std::string_view kHighStandIns =
    "CueaaaaceeeiiiAA"   // 80h
    "EaAooouuyOUcLYPf"   // 90h
    "aiounNao?--%%!<>"   // A0h
    ":%#|++++++|+++++"   // B0h
    "++++-++++++++=++"   // C0h
    "+++++++++++#####"   // D0h
    "aBGpSsutFTOd8pen"   // E0h
    "=+><()/~o..Vn2# ";  // F0h
static_assert(kLowStandIns.size() == 0x20 && kHighStandIns.size() == 0x80);

constexpr std::array<char, 256> kAsciiStandIns = [] {
  std::array<char, 256> table{};
  for (std::size_t code = 0; code < table.size(); ++code) {
    if (code < 0x20) {
      table[code] = kLowStandIns[code];
    } else if (code < 0x7F) {
      table[code] = static_cast<char>(code);
    } else if (code == 0x7F) {
      table[code] = '^';  // the house
    } else {
      table[code] = kHighStandIns[code - 0x80];
    }
  }
  return table;
}();
static_assert(std::ranges::all_of(kAsciiStandIns, [](char c) { return c >= 0x20 && c < 0x7F; }));

}  // namespace

GlyphSet GlyphSetOfLocale() {
  return LocaleSpeaksUtf8() ? GlyphSet::kUnicode : GlyphSet::kAscii;
}

void AppendGlyph(std::string& out, std::uint8_t code, GlyphSet glyphs) {
  if (glyphs == GlyphSet::kAscii) {
    out += kAsciiStandIns[code];
    return;
  }
  AppendUtf8(out, code == 0 ? U' ' : kCodePage437[code]);
}

}  // namespace fade
