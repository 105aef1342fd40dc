#include "host/system/terminal_text.h"

#include <cstdint>

#include "host/system/locale_charset.h"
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

// The length of the valid UTF-8 sequence of a printable character at the start of `bytes`;
// 0 for anything else (a single byte, a control character, an invalid or overlong sequence, a
// surrogate).
std::size_t PrintableUtf8Length(std::string_view bytes) {
  const auto at = [&](std::size_t i) { return static_cast<std::uint8_t>(bytes[i]); };
  const std::uint8_t lead = at(0);
  std::size_t length = 0;
  std::uint8_t low = 0x80;
  std::uint8_t high = 0xBF;  // the second byte's range: narrower after some leads
  if (lead >= 0xC2 && lead <= 0xDF) {
    length = 2;
  } else if (lead >= 0xE0 && lead <= 0xEF) {
    length = 3;
    if (lead == 0xE0) low = 0xA0;
    if (lead == 0xED) high = 0x9F;
  } else if (lead >= 0xF0 && lead <= 0xF4) {
    length = 4;
    if (lead == 0xF0) low = 0x90;
    if (lead == 0xF4) high = 0x8F;
  }
  if (length == 0 || bytes.size() < length) return 0;
  if (at(1) < low || at(1) > high) return 0;
  for (std::size_t i = 2; i < length; ++i) {
    if (at(i) < 0x80 || at(i) > 0xBF) return 0;
  }
  // U+0080 to U+009F are the C1 controls, which some terminals obey.
  if (lead == 0xC2 && at(1) <= 0x9F) return 0;
  return length;
}

}  // namespace

std::string TerminalSafe(std::string_view bytes, bool utf8) {
  if (!utf8) return Shown(bytes, false);
  std::string out;
  out.reserve(bytes.size());
  while (!bytes.empty()) {
    const std::size_t length = PrintableUtf8Length(bytes);
    const std::size_t taken = length > 0 ? length : 1;
    out += length > 0 ? std::string(bytes.substr(0, length)) : Shown(bytes.substr(0, 1), false);
    bytes.remove_prefix(taken);
  }
  return out;
}

std::string TerminalSafe(std::string_view bytes) {
  static const bool utf8 = LocaleSpeaksUtf8();
  return TerminalSafe(bytes, utf8);
}

std::string TerminalConsoleText(std::string_view bytes) {
  return Shown(bytes, true);
}

}  // namespace fade
