// Build-time tool: reads console fonts in the PSF format (version 1 or 2, with their Unicode
// tables) and writes the PC character set's glyphs as C++ tables. Each character of the set
// is looked up by its Unicode value in the fonts in the order given; the first font that has
// it supplies the glyph. Tables are written in order, and a later, half-height table may take
// a glyph none of its fonts has from an earlier one.
//
//   make_font_tables OUTPUT.cpp NAME HEIGHT FONT.psf... [-- NAME HEIGHT FONT.psf...]...

#include <cstdint>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <map>
#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "fonts/psf_font.h"
#include "machine/code_page_437.h"

namespace {

struct Font : fade::PsfFont {
  std::string path;
};

[[noreturn]] void Fail(const std::string& message) {
  std::fprintf(stderr, "make_font_tables: %s\n", message.c_str());
  std::exit(1);
}

Font Load(const std::string& path) {
  std::ifstream in(path, std::ios::binary);
  if (!in) Fail("cannot read " + path);
  const std::vector<std::uint8_t> bytes((std::istreambuf_iterator<char>(in)), {});
  std::string error;
  std::optional<fade::PsfFont> font = fade::ReadPsfFont(bytes, error);
  if (!font) Fail(path + " " + error);
  return Font{std::move(*font), path};
}

// Characters that some fonts list under another, equivalent Unicode value.
constexpr std::pair<char32_t, char32_t> kAlternatives[] = {
    {0x25BA, 0x25B6},  // right-pointing triangle
    {0x25C4, 0x25C0},  // left-pointing triangle
};

std::optional<std::vector<std::uint8_t>> FindGlyph(char32_t c, const std::vector<Font>& fonts,
                                                   unsigned height) {
  for (const auto index : {&Font::drawn_for, &Font::glyph_of}) {
    for (const Font& font : fonts) {
      const auto& map = font.*index;
      const auto it = map.find(c);
      if (it == map.end()) continue;
      const auto first = font.glyphs.begin() + it->second * font.bytes_per_glyph;
      return std::vector<std::uint8_t>(first, first + height);
    }
  }
  return std::nullopt;
}

std::optional<std::vector<std::uint8_t>> FindGlyphOrAlternative(char32_t c,
                                                                const std::vector<Font>& fonts,
                                                                unsigned height) {
  if (auto glyph = FindGlyph(c, fonts, height)) return glyph;
  for (const auto& [wanted, alternative] : kAlternatives) {
    if (wanted == c) return FindGlyph(alternative, fonts, height);
  }
  return std::nullopt;
}

using Table = std::vector<std::vector<std::uint8_t>>;

// The glyph rows of one PC character, from the first font that has it. A character that no
// font of this height has is made from a table of twice the height by merging row pairs.
std::vector<std::uint8_t> GlyphFor(std::uint8_t code, const std::vector<Font>& fonts,
                                   unsigned height, const std::vector<Table>& earlier) {
  const char32_t c = fade::kCodePage437[code];
  if (c == 0) return std::vector<std::uint8_t>(height, 0);  // the blank glyph of code 0
  if (auto glyph = FindGlyphOrAlternative(c, fonts, height)) return *glyph;
  for (const Table& table : earlier) {
    const auto& tall = table[code];
    if (tall.size() != 2 * height) continue;
    std::vector<std::uint8_t> rows(height);
    for (unsigned r = 0; r < height; ++r) rows[r] = tall[2 * r] | tall[2 * r + 1];
    return rows;
  }
  char hex[16];
  std::snprintf(hex, sizeof hex, "%02X (U+%04X)", code, static_cast<unsigned>(c));
  Fail(std::string("no font has a glyph for code ") + hex);
}

Table WriteTable(std::FILE* out, const std::string& name, unsigned height,
                 const std::vector<Font>& fonts, const std::vector<Table>& earlier) {
  for (const Font& font : fonts) {
    if (font.height != height) Fail(font.path + " is not " + std::to_string(height) + " high");
  }
  Table table;
  std::fprintf(out, "const std::array<std::array<std::uint8_t, %u>, 256> %s = {{\n", height,
               name.c_str());
  for (unsigned code = 0; code < 256; ++code) {
    std::fprintf(out, "    {{");
    table.push_back(GlyphFor(static_cast<std::uint8_t>(code), fonts, height, earlier));
    const auto& rows = table.back();
    for (unsigned r = 0; r < height; ++r) std::fprintf(out, "%s0x%02X", r ? ", " : "", rows[r]);
    std::fprintf(out, "}},\n");
  }
  std::fprintf(out, "}};\n\n");
  return table;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 5) Fail("usage: make_font_tables OUTPUT.cpp NAME HEIGHT FONT... [-- NAME ...]");
  const std::string output = argv[1];
  std::FILE* out = std::fopen(output.c_str(), "w");
  if (!out) Fail("cannot write " + output);
  std::fprintf(out,
               "// Generated at build time by make_font_tables from the system's console "
               "fonts.\n#include \"machine/font.h\"\n\nnamespace fade {\n\n");
  std::vector<Table> tables;
  int i = 2;
  while (i < argc) {
    if (i + 2 >= argc) Fail("a table needs a name, a height and at least one font");
    const std::string name = argv[i];
    const unsigned height = static_cast<unsigned>(std::stoul(argv[i + 1]));
    std::vector<Font> fonts;
    i += 2;
    for (; i < argc && std::string(argv[i]) != "--"; ++i) fonts.push_back(Load(argv[i]));
    if (i < argc) ++i;
    tables.push_back(WriteTable(out, name, height, fonts, tables));
  }
  std::fprintf(out, "}  // namespace fade\n");
  if (std::fclose(out) != 0) Fail("cannot write " + output);
  return 0;
}
