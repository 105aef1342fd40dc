#include "host/system/terminal_text.h"

#include <cstdint>

#include "machine/code_page_437.h"

namespace fade {

void AppendUtf8(std::string& out, char32_t c) {
  if (c < 0x80) {
    out += static_cast<char>(c);
  } else if (c < 0x800) {
    out += static_cast<char>(0xC0 | (c >> 6));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else if (c < 0x10000) {
    out += static_cast<char>(0xE0 | (c >> 12));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  } else {
    out += static_cast<char>(0xF0 | (c >> 18));
    out += static_cast<char>(0x80 | ((c >> 12) & 0x3F));
    out += static_cast<char>(0x80 | ((c >> 6) & 0x3F));
    out += static_cast<char>(0x80 | (c & 0x3F));
  }
}

namespace {

std::string Shown(std::string_view bytes, bool keep_line_ends) {
  std::string out;
  out.reserve(bytes.size());
  for (const char ch : bytes) {
    const auto byte = static_cast<std::uint8_t>(ch);
    if ((byte >= 0x20 && byte < 0x7F) || (keep_line_ends && (byte == '\r' || byte == '\n'))) {
      out += ch;
    } else {
      // Code 0 has a blank glyph; a space keeps it visible as a gap.
      AppendUtf8(out, byte == 0 ? U' ' : kCodePage437[byte]);
    }
  }
  return out;
}

}  // namespace

std::string TerminalSafe(std::string_view bytes) {
  return Shown(bytes, false);
}

std::string TerminalConsoleText(std::string_view bytes) {
  return Shown(bytes, true);
}

}  // namespace fade
