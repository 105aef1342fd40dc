#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace fade {

// How the display adapter turns a mode's cells into a picture.
enum class DisplayKind : std::uint8_t {
  kText,       // character + attribute pairs in the text buffer
  kPlanar2,    // 640 x 480, two colours
  kPlanar16,   // 640 x 480, sixteen colours through the palette registers
  kLinear256,  // 320 x 200, 256 colours straight from the colour registers
};

struct DisplayModeInfo {
  std::uint8_t number;  // the video services' mode number
  DisplayKind kind;
  std::uint8_t columns;
  std::uint8_t rows;
  std::uint8_t cell_height;  // pixel rows per character cell (text: with 400 scan lines)
  bool colour;               // false for the black-and-white and monochrome text modes
};

// The display modes a colour VGA knows, as the video services' mode set gives them.
inline constexpr std::array<DisplayModeInfo, 8> kDisplayModes = {{
    {0x00, DisplayKind::kText, 40, 25, 16, false},
    {0x01, DisplayKind::kText, 40, 25, 16, true},
    {0x02, DisplayKind::kText, 80, 25, 16, false},
    {0x03, DisplayKind::kText, 80, 25, 16, true},
    {0x07, DisplayKind::kText, 80, 25, 16, false},
    {0x11, DisplayKind::kPlanar2, 80, 30, 16, true},
    {0x12, DisplayKind::kPlanar16, 80, 30, 16, true},
    {0x13, DisplayKind::kLinear256, 40, 25, 8, true},
}};

inline constexpr std::optional<DisplayModeInfo> FindDisplayMode(std::uint8_t number) {
  for (const DisplayModeInfo& m : kDisplayModes) {
    if (m.number == number) return m;
  }
  return std::nullopt;
}

// The monitor's vertical refresh: 60 Hz in the 480-line modes, 70 Hz in the others.
inline constexpr unsigned RefreshHz(std::uint8_t mode_number) {
  return (mode_number == 0x11 || mode_number == 0x12) ? 60 : 70;
}

}  // namespace fade
