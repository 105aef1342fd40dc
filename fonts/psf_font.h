#pragma once

#include <cstdint>
#include <map>
#include <optional>
#include <span>
#include <string>
#include <vector>

namespace fade {

// A console font in the PSF format (version 1 or 2), with its Unicode table.
struct PsfFont {
  unsigned width = 0;
  unsigned height = 0;
  unsigned bytes_per_glyph = 0;  // at least `height`: each row is at least one byte
  std::vector<std::uint8_t> glyphs;
  std::map<char32_t, unsigned> glyph_of;  // Unicode value -> glyph index
  // Unicode values a glyph is listed under first: what it was drawn for. Fonts also list
  // stand-ins (an arrow for a triangle), which are used only when no font has the real one.
  std::map<char32_t, unsigned> drawn_for;

  std::size_t glyph_count() const { return bytes_per_glyph ? glyphs.size() / bytes_per_glyph : 0; }
};

// Reads a font from the bytes of its file; nothing, with what is wrong in `error` (to follow
// the file's name: "is truncated"), when it is not a usable 8-pixel-wide font with a Unicode
// table. Reads nothing beyond the bytes, whatever the header promises.
std::optional<PsfFont> ReadPsfFont(std::span<const std::uint8_t> bytes, std::string& error);

}  // namespace fade
