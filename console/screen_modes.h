#pragma once

#include <array>
#include <cstdint>
#include <optional>

namespace fade {

// The console's four screen modes, numbered as the program asks for them.
enum class ScreenMode : std::uint8_t {
  kText = 0,            // 80 x 25 (or 40 x 25) colour text
  kTwoColour = 11,      // 640 x 480, 2 colours, 80 x 30 cells
  kSixteenColour = 12,  // 640 x 480, 16 colours, 80 x 30 cells
  kMode256 = 13,        // 320 x 200, 256 colours, 40 x 25 cells
};

struct ScreenModeInfo {
  ScreenMode mode;
  std::uint8_t display_mode;  // the video mode set on entry (text: 80 columns)
  std::uint8_t columns;
  std::uint8_t rows;
  std::uint8_t default_foreground;
  std::uint8_t highest_colour;  // highest colour SetTextColor accepts; mode 11 accepts none
  bool accepts_colour;
};

inline constexpr std::array<ScreenModeInfo, 4> kScreenModes = {{
    {ScreenMode::kText, 0x03, 80, 25, 7, 31, true},
    {ScreenMode::kTwoColour, 0x11, 80, 30, 1, 0, false},
    {ScreenMode::kSixteenColour, 0x12, 80, 30, 15, 15, true},
    {ScreenMode::kMode256, 0x13, 40, 25, 15, 255, true},
}};

inline constexpr std::optional<ScreenModeInfo> FindScreenMode(int number) {
  for (const ScreenModeInfo& m : kScreenModes) {
    if (static_cast<int>(m.mode) == number) return m;
  }
  return std::nullopt;
}

inline constexpr const ScreenModeInfo& InfoOf(ScreenMode mode) {
  for (const ScreenModeInfo& m : kScreenModes) {
    if (m.mode == mode) return m;
  }
  return kScreenModes[0];
}

// Text-mode display modes for 40 columns and for a monochrome display.
inline constexpr std::uint8_t kText40DisplayMode = 0x01;
inline constexpr std::uint8_t kMonochromeDisplayMode = 0x07;

}  // namespace fade
