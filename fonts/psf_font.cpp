/*
 * Parses a PSF console font from a byte span into a PsfFont. The header decides whether the font
 * is version 1 or 2 and gives the glyph count and size, and the glyph bytes are then copied out.
 * The Unicode table after the glyphs is walked to map each listed character to its glyph. A font
 * that cannot be used is refused with a short reason in `error`.
 */
#include "fonts/psf_font.h"

namespace fade {
namespace {

std::uint32_t Le32(std::span<const std::uint8_t> d, std::size_t at) {
  return d[at] | (d[at + 1] << 8) | (d[at + 2] << 16) | (std::uint32_t{d[at + 3]} << 24);
}

// One UTF-8 character from a version-2 table; nothing at a separator or a malformed byte.
std::optional<char32_t> NextUtf8(std::span<const std::uint8_t> d, std::size_t& at) {
  const std::uint8_t lead = d[at];
  const int extra = lead < 0x80         ? 0
                    : (lead >> 5) == 6  ? 1
                    : (lead >> 4) == 14 ? 2
                    : (lead >> 3) == 30 ? 3
                                        : -1;
  if (extra < 0 || at + static_cast<std::size_t>(extra) >= d.size()) {
    ++at;
    return std::nullopt;
  }
  // Lead byte 0xC3 has one extra byte and keeps its low 5 bits (3). With a following 0xA9 the
  // result is (3 << 6) | 0x29 = 0xE9.
  char32_t c = extra == 0 ? lead : lead & (0x3F >> extra);
  for (int i = 1; i <= extra; ++i) c = (c << 6) | (d[at + static_cast<std::size_t>(i)] & 0x3F);
  at += static_cast<std::size_t>(extra) + 1;
  return c;
}

std::optional<PsfFont> Refuse(std::string& error, const char* why) {
  error = why;
  return std::nullopt;
}

}  // namespace

std::optional<PsfFont> ReadPsfFont(std::span<const std::uint8_t> d, std::string& error) {
  PsfFont font;
  std::size_t count = 0;
  std::size_t header = 0;
  bool has_table = false;
  bool utf8_table = false;
  if (d.size() >= 4 && d[0] == 0x36 && d[1] == 0x04) {
    const std::uint8_t mode = d[2];
    // Version 1: bit 0 of the mode byte means 512 glyphs, and bits 1 and 2 mean a Unicode table
    // follows. Glyphs are 8 pixels wide, with one byte per row.
    count = (mode & 0x01) ? 512 : 256;
    has_table = (mode & 0x06) != 0;
    font.width = 8;
    font.height = d[3];
    font.bytes_per_glyph = d[3];
    header = 4;
  } else if (d.size() >= 32 && Le32(d, 0) == 0x864AB572) {
    header = Le32(d, 8);
    has_table = (Le32(d, 12) & 1) != 0;
    utf8_table = true;
    count = Le32(d, 16);
    font.bytes_per_glyph = Le32(d, 20);
    font.height = Le32(d, 24);
    font.width = Le32(d, 28);
  } else {
    return Refuse(error, "is not a PSF font");
  }
  // Sizes from the header are checked against the file before anything is read by them.
  if (header > d.size() ||
      (font.bytes_per_glyph != 0 && count > (d.size() - header) / font.bytes_per_glyph)) {
    return Refuse(error, "is truncated");
  }
  // The check above divides instead of multiplying, so it cannot overflow. Once it passes, count
  // times bytes per glyph fits in the span. With 0 bytes per glyph it is skipped, and the height
  // checks below refuse the font.
  const std::size_t table = header + count * font.bytes_per_glyph;
  if (font.height == 0) return Refuse(error, "has glyphs of no height");
  // A glyph's rows are copied whole: each must hold at least one byte per row.
  if (font.bytes_per_glyph < font.height) {
    return Refuse(error, "has glyphs smaller than their height");
  }
  if (!has_table) return Refuse(error, "has no Unicode table");
  if (font.width != 8) return Refuse(error, "is not 8 pixels wide");
  font.glyphs.assign(d.begin() + static_cast<std::ptrdiff_t>(header),
                     d.begin() + static_cast<std::ptrdiff_t>(table));

  // Each glyph's entry lists single characters, then (after a marker) sequences, which a
  // one-character lookup ignores.
  std::size_t at = table;
  for (unsigned glyph = 0; glyph < count && at < d.size(); ++glyph) {
    bool in_sequence = false;
    bool first = true;
    // try_emplace keeps the first glyph listed for a value, so a later glyph naming the same
    // character is ignored. Only the first single character of an entry goes into drawn_for.
    const auto add = [&](char32_t c) {
      if (in_sequence) return;
      font.glyph_of.try_emplace(c, glyph);
      if (first) font.drawn_for.try_emplace(c, glyph);
      first = false;
    };
    while (at < d.size()) {
      if (utf8_table) {
        if (d[at] == 0xFF) {
          ++at;
          break;
        }
        if (d[at] == 0xFE) {
          in_sequence = true;
          ++at;
          continue;
        }
        if (const auto c = NextUtf8(d, at)) add(*c);
      } else {
        // Version 1 entries are 16-bit little-endian values, and a lone last byte refuses the
        // font.
        if (at + 1 >= d.size()) return Refuse(error, "has a truncated Unicode table");
        const char32_t c = d[at] | (d[at + 1] << 8);
        at += 2;
        if (c == 0xFFFF) break;
        if (c == 0xFFFE) {
          in_sequence = true;
          continue;
        }
        add(c);
      }
    }
  }
  return font;
}

}  // namespace fade
