#pragma once

#include <string>
#include <string_view>

namespace fade {

// Bytes from outside (a file name, an argument) made safe to show on a terminal: printable
// ASCII stays, and so does valid UTF-8 where the locale speaks it; every control code (C0, DEL,
// C1) and every byte of an invalid sequence becomes the UTF-8 of its glyph in the PC's
// character set, so no byte can act on the terminal.
std::string TerminalSafe(std::string_view bytes);
// The same for a terminal that does or does not speak UTF-8.
std::string TerminalSafe(std::string_view bytes, bool utf8);

// The program's console output as a terminal should show it: carriage returns and line feeds
// end lines as they do on the PC's console; every other byte is shown as by TerminalSafe.
std::string TerminalConsoleText(std::string_view bytes);

// The UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace fade
