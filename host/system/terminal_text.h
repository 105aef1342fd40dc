#pragma once

#include <string>
#include <string_view>

namespace fade {

// Bytes from outside made safe to show on a terminal: printable ASCII stays, every other byte
// (control codes included) becomes the UTF-8 of its glyph in the PC's character set, so no
// byte can act on the terminal.
std::string TerminalSafe(std::string_view bytes);

// The program's console output as a terminal should show it: carriage returns and line feeds
// end lines as they do on the PC's console; every other byte is shown as by TerminalSafe.
std::string TerminalConsoleText(std::string_view bytes);

// The UTF-8 encoding of one character.
void AppendUtf8(std::string& out, char32_t character);

}  // namespace fade
