#pragma once

#include <cstdint>
#include <string>

namespace fade {

// How a terminal is sent the PC's characters.
enum class GlyphSet : std::uint8_t {
  kUnicode,  // each glyph as the UTF-8 of its Unicode character
  kAscii,    // plain ASCII stand-ins: lines, blocks and letters outside ASCII look alike
};

// Unicode when this process's locale (LC_ALL, LC_CTYPE, LANG) is UTF-8, else ASCII: any byte
// above 127 would be read in another character set, some of them as control codes.
GlyphSet GlyphSetOfLocale();

// The glyph of a PC character (code 0 shows as a blank).
void AppendGlyph(std::string& out, std::uint8_t code, GlyphSet glyphs);

}  // namespace fade
