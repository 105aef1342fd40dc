#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "machine/vga_palette.h"

namespace fade {

// How a terminal is told a colour.
enum class ColourDepth : std::uint8_t {
  kTrueColour,  // 24-bit RGB
  kPalette256,  // the 256-colour palette's fixed entries
  kAnsi16,      // the 16 ANSI colours, which the Linux console shows as the 16 VGA colours
};

// The 16 colours on the Linux console (TERM=linux), whose default palette is the VGA's 16;
// else truecolor when COLORTERM says so ("truecolor" or "24bit"); else the 256-colour palette.
ColourDepth ColourDepthFor(std::optional<std::string_view> colorterm,
                           std::optional<std::string_view> term = std::nullopt);

// The nearest of the VGA's 16 standard colours, as its attribute number (0 black, 1 blue, ...).
std::uint8_t Nearest16(Rgb6 colour);

// The 256-colour palette entry nearest to a colour, from the 6 x 6 x 6 cube (16..231) and the
// 24-step grey ramp (232..255). Entries 0..15 are left out: terminals theme them freely.
std::uint8_t Nearest256(Rgb6 colour);

// The SGR parameters that set a foreground or background colour ("38;2;r;g;b", "48;5;n").
void AppendColourParameters(std::string& out, bool foreground, Rgb6 colour, ColourDepth depth);

}  // namespace fade
