#pragma once

#include <array>
#include <cstdint>

namespace fade {

// One colour register: 6-bit red, green and blue levels (0..63).
struct Rgb6 {
  std::uint8_t r = 0;
  std::uint8_t g = 0;
  std::uint8_t b = 0;
  friend constexpr bool operator==(Rgb6, Rgb6) = default;
};

using ColourRegisters = std::array<Rgb6, 256>;

// The sixteen standard colours of the colour adapters, in their usual order.
inline constexpr std::array<Rgb6, 16> kStandardColours = {{
    {0, 0, 0},
    {0, 0, 42},
    {0, 42, 0},
    {0, 42, 42},  //
    {42, 0, 0},
    {42, 0, 42},
    {42, 21, 0},
    {42, 42, 42},  //
    {21, 21, 21},
    {21, 21, 63},
    {21, 63, 21},
    {21, 63, 63},  //
    {63, 21, 21},
    {63, 21, 63},
    {63, 63, 21},
    {63, 63, 63},  //
}};

// Grey levels of colour registers 16..31 in the VGA's default 256-colour palette.
inline constexpr std::array<std::uint8_t, 16> kDefaultGreyRamp = {0,  5,  8,  11, 14, 17, 20, 24,
                                                                  28, 32, 36, 40, 45, 50, 56, 63};

// The VGA's default 256-colour palette, loaded on every entry into the 256-colour mode.
const ColourRegisters& DefaultPalette256();

}  // namespace fade
