// Build-time tool: draws the program's icon as a scalable picture from its own character set.
// "fa" over "de" in the 8 x 8 glyphs of the 256-colour mode, each letter a step further down
// the VGA's grey ramp, as the intro's lines fade. Every lit pixel is a square of the picture,
// so the icon stays sharp at any size and needs no image library.
//
//   make_icon OUTPUT.svg

#include <array>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <string>
#include <string_view>
#include <system_error>

#include "machine/font.h"
#include "machine/rasteriser.h"
#include "machine/vga_palette.h"

namespace {

struct Letter {
  unsigned char code;  // in the PC character set
  int column;
  int row;
  std::size_t grey;  // index into the VGA's default grey ramp
};

// Brightest first, then every second step of the ramp: four greys that stay apart on black.
constexpr std::array<Letter, 4> kLetters = {{
    {'f', 0, 0, 15},
    {'a', 1, 0, 13},
    {'d', 0, 1, 11},
    {'e', 1, 1, 9},
}};

constexpr int kGlyphSize = 8;
constexpr int kMargin = 2;
constexpr int kSide = 2 * kGlyphSize + 2 * kMargin;

// A grey of the ramp as an SVG colour, widened to 8 bits as the display shows it.
std::string Hex(std::uint8_t level6) {
  constexpr std::string_view kDigits = "0123456789abcdef";
  const std::uint32_t level8 = fade::PixelOf(fade::Rgb6{level6, level6, level6}) & 0xFF;
  const std::string byte = {kDigits[level8 >> 4], kDigits[level8 & 15]};
  return "#" + byte + byte + byte;
}

// One letter as runs of lit pixels: one rectangle per run keeps the file small.
std::string DrawLetter(const Letter& letter) {
  const fade::Glyph8x8& glyph = fade::kFont8x8[letter.code];
  std::string out = "  <g fill=\"" + Hex(fade::kDefaultGreyRamp[letter.grey]) + "\">\n";
  for (int y = 0; y < kGlyphSize; ++y) {
    int x = 0;
    while (x < kGlyphSize) {
      const auto lit = [&](int at) { return ((glyph[y] >> (7 - at)) & 1) != 0; };
      if (!lit(x)) {
        ++x;
        continue;
      }
      const int start = x;
      while (x < kGlyphSize && lit(x)) ++x;
      out += "    <rect x=\"" + std::to_string(kMargin + letter.column * kGlyphSize + start) +
             "\" y=\"" + std::to_string(kMargin + letter.row * kGlyphSize + y) + "\" width=\"" +
             std::to_string(x - start) + "\" height=\"1\"/>\n";
    }
  }
  return out + "  </g>\n";
}

std::string DrawIcon() {
  const std::string side = std::to_string(kSide);
  std::string out = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n";
  out += "<svg xmlns=\"http://www.w3.org/2000/svg\" width=\"" + side + "\" height=\"" + side +
         "\" viewBox=\"0 0 " + side + " " + side + "\" shape-rendering=\"crispEdges\">\n";
  // The screen: black, in a frame of a dark grey so that it shows on dark panels too.
  const std::string inner = std::to_string(kSide - 1);
  out += "  <rect x=\"0.5\" y=\"0.5\" width=\"" + inner + "\" height=\"" + inner +
         "\" rx=\"2\" fill=\"#000000\" stroke=\"" + Hex(fade::kDefaultGreyRamp[5]) + "\"/>\n";
  for (const Letter& letter : kLetters) out += DrawLetter(letter);
  return out + "</svg>\n";
}

}  // namespace

int main(int argc, char** argv) {
  if (argc != 2) {
    std::fputs("usage: make_icon OUTPUT.svg\n", stderr);
    return 2;
  }
  // Written beside the target and renamed into place: a failed run leaves no partial icon.
  const std::filesystem::path target = argv[1];
  std::filesystem::path partial = target;
  partial += ".partial";
  {
    std::ofstream file(partial, std::ios::binary | std::ios::trunc);
    file << DrawIcon();
    file.close();
    if (!file) {
      std::fprintf(stderr, "make_icon: cannot write %s\n", partial.c_str());
      std::filesystem::remove(partial);
      return 1;
    }
  }
  std::error_code error;
  std::filesystem::rename(partial, target, error);
  if (error) {
    std::fprintf(stderr, "make_icon: cannot write %s: %s\n", target.c_str(),
                 error.message().c_str());
    std::filesystem::remove(partial, error);
    return 1;
  }
  return 0;
}
