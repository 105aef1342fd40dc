#include "machine/vga_palette.h"

namespace fade {
namespace {

// Colour registers 32..247: nine wheels of 24 hues. Each wheel is drawn from five levels;
// the three intensities (full, medium, low) each come at three saturations.
constexpr std::array<std::array<std::uint8_t, 5>, 9> kWheelLevels = {{
    {0, 16, 31, 47, 63},
    {31, 39, 47, 55, 63},
    {45, 49, 54, 58, 63},
    {0, 7, 14, 21, 28},
    {14, 17, 21, 24, 28},
    {20, 22, 24, 26, 28},
    {0, 4, 8, 12, 16},
    {8, 10, 12, 14, 16},
    {11, 12, 13, 15, 16},
}};

// The hue wheel as indexes into a wheel's five levels, from blue through magenta, red,
// yellow, green and cyan back towards blue.
constexpr std::array<std::array<std::uint8_t, 3>, 24> kHueSteps = {{
    {0, 0, 4}, {1, 0, 4}, {2, 0, 4}, {3, 0, 4}, {4, 0, 4}, {4, 0, 3}, {4, 0, 2}, {4, 0, 1},
    {4, 0, 0}, {4, 1, 0}, {4, 2, 0}, {4, 3, 0}, {4, 4, 0}, {3, 4, 0}, {2, 4, 0}, {1, 4, 0},
    {0, 4, 0}, {0, 4, 1}, {0, 4, 2}, {0, 4, 3}, {0, 4, 4}, {0, 3, 4}, {0, 2, 4}, {0, 1, 4},
}};

ColourRegisters BuildDefaultPalette256() {
  ColourRegisters p{};
  for (std::size_t i = 0; i < kStandardColours.size(); ++i) p[i] = kStandardColours[i];
  for (std::size_t i = 0; i < kDefaultGreyRamp.size(); ++i) {
    const std::uint8_t v = kDefaultGreyRamp[i];
    p[16 + i] = Rgb6{v, v, v};
  }
  std::size_t index = 32;
  for (const auto& levels : kWheelLevels) {
    for (const auto& hue : kHueSteps) {
      p[index++] = Rgb6{levels[hue[0]], levels[hue[1]], levels[hue[2]]};
    }
  }
  // 248..255 stay black.
  return p;
}

}  // namespace

const ColourRegisters& DefaultPalette256() {
  static const ColourRegisters palette = BuildDefaultPalette256();
  return palette;
}

}  // namespace fade
