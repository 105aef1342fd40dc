/*
 * Turns an emulated colour into the SGR parameters for one of three terminal colour depths, the
 * depth being picked from the COLORTERM and TERM values. Every colour is first widened to 8-bit
 * channels through PixelOf, so that all comparisons share the 0..255 scale of the xterm levels.
 * For the 256-colour palette the nearest cube colour is weighed against each grey of the ramp by
 * squared RGB distance. For 16 colours the nearest VGA standard colour is found and renumbered
 * into ANSI order. No function here keeps state.
 */
#include "host/terminal/terminal_colours.h"

#include <array>
#include <cstdlib>

#include "machine/rasteriser.h"

namespace fade {
namespace {

// The 256-colour palette as xterm defines it: cube levels, and greys 8, 18, ..., 238.
constexpr std::array<int, 6> kCubeLevels = {0, 95, 135, 175, 215, 255};
constexpr int kFirstCubeEntry = 16;
constexpr int kFirstGreyEntry = 232;
constexpr int kGreyEntries = 24;
// Step 0 gives 8 and step 23 gives 238, the ramp's 24 greys.
constexpr int GreyLevel(int step) {
  return 8 + 10 * step;
}

// ANSI numbers colours red 1, green 2, blue 4; the VGA's attributes blue 1, green 2, red 4.
constexpr std::array<int, 8> kAnsiOfVga = {0, 4, 2, 6, 1, 5, 3, 7};

struct Rgb8 {
  int r = 0;
  int g = 0;
  int b = 0;
};

// Unpacks the 0xRRGGBB pixel into separate channels, so the searches below compare like with like.
Rgb8 Levels(Rgb6 colour) {
  const std::uint32_t pixel = PixelOf(colour);
  return Rgb8{static_cast<int>((pixel >> 16) & 0xFF), static_cast<int>((pixel >> 8) & 0xFF),
              static_cast<int>(pixel & 0xFF)};
}

// The squared distance is enough, since it is only compared; its largest value, 3 x 255 x 255 =
// 195075, fits an int.
int Distance(Rgb8 a, Rgb8 b) {
  return (a.r - b.r) * (a.r - b.r) + (a.g - b.g) * (a.g - b.g) + (a.b - b.b) * (a.b - b.b);
}

// The strict comparison keeps the lower step on a tie: level 115 is 20 from both 95 and 135 and
// yields step 1.
int NearestCubeStep(int level) {
  int best = 0;
  for (int i = 1; i < static_cast<int>(kCubeLevels.size()); ++i) {
    if (std::abs(kCubeLevels[i] - level) < std::abs(kCubeLevels[best] - level)) best = i;
  }
  return best;
}

void AppendNumber(std::string& out, int value) {
  out += std::to_string(value);
}

}  // namespace

ColourDepth ColourDepthFor(std::optional<std::string_view> colorterm,
                           std::optional<std::string_view> term) {
  // Checked first, so the Linux console gets 16 colours even when COLORTERM claims truecolor; an
  // absent TERM never equals "linux".
  if (term == "linux") return ColourDepth::kAnsi16;
  if (colorterm && (*colorterm == "truecolor" || *colorterm == "24bit")) {
    return ColourDepth::kTrueColour;
  }
  return ColourDepth::kPalette256;
}

std::uint8_t Nearest256(Rgb6 colour) {
  const Rgb8 wanted = Levels(colour);
  // The nearest cube colour is made of the nearest level in each channel.
  const int r = NearestCubeStep(wanted.r);
  const int g = NearestCubeStep(wanted.g);
  const int b = NearestCubeStep(wanted.b);
  // Steps (5, 0, 0), for instance, give entry 16 + 180 = 196.
  int best_entry = kFirstCubeEntry + 36 * r + 6 * g + b;
  int best_distance = Distance(wanted, Rgb8{kCubeLevels[r], kCubeLevels[g], kCubeLevels[b]});
  // A grey wins only when strictly nearer: for (128, 128, 128) the cube gives 135 in each channel
  // at distance 147, while grey step 12 is exactly 128, so entry 244 is chosen.
  for (int step = 0; step < kGreyEntries; ++step) {
    const int level = GreyLevel(step);
    const int distance = Distance(wanted, Rgb8{level, level, level});
    if (distance < best_distance) {
      best_distance = distance;
      best_entry = kFirstGreyEntry + step;
    }
  }
  return static_cast<std::uint8_t>(best_entry);
}

std::uint8_t Nearest16(Rgb6 colour) {
  const Rgb8 wanted = Levels(colour);
  std::size_t best = 0;
  // Starts from black and keeps the first of equally near colours.
  for (std::size_t i = 1; i < kStandardColours.size(); ++i) {
    if (Distance(wanted, Levels(kStandardColours[i])) <
        Distance(wanted, Levels(kStandardColours[best]))) {
      best = i;
    }
  }
  return static_cast<std::uint8_t>(best);
}

void AppendColourParameters(std::string& out, bool foreground, Rgb6 colour, ColourDepth depth) {
  if (depth == ColourDepth::kAnsi16) {
    const std::uint8_t vga = Nearest16(colour);
    // Bright colours are 90-97 and 100-107, the others 30-37 and 40-47.
    const int base = (foreground ? 30 : 40) + (vga >= 8 ? 60 : 0);
    AppendNumber(out, base + kAnsiOfVga[vga & 0x07]);
    return;
  }
  out += foreground ? "38;" : "48;";
  if (depth == ColourDepth::kPalette256) {
    out += "5;";
    AppendNumber(out, Nearest256(colour));
    return;
  }
  // Truecolour sends the 8-bit levels themselves, with no search.
  const Rgb8 levels = Levels(colour);
  out += "2;";
  AppendNumber(out, levels.r);
  out += ';';
  AppendNumber(out, levels.g);
  out += ';';
  AppendNumber(out, levels.b);
}

}  // namespace fade
