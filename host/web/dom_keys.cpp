/*
 * Maps the page's KeyboardEvent.code names to PC set-1 make codes and flattens the mapping into
 * one text for the page. The table is a constant array checked at compile time through FindPcKey,
 * so a row whose code FindPcKey does not find stops the build. DomKeyTable walks the rows in table
 * order and writes each one as its name, a colon and its code in decimal.
 */
#include "host/web/dom_keys.h"

#include <algorithm>
#include <cstdint>
#include <iterator>
#include <string_view>

#include "machine/pc_keyboard.h"

namespace fade {
namespace {

// One physical key: the page's code value and its set-1 make code. Extended keys keep the 0xE0
// prefix in the high byte.
struct DomKeyRow {
  std::string_view code;
  std::uint16_t set1;
};

// Which PC key each physical key is: the page's events name keys by their place on a USB
// keyboard (the UI Events code values), which the PC's set-1 make codes name in their own way.
constexpr DomKeyRow kDomKeyRows[] = {
    {"Escape", 0x01},
    {"Digit1", 0x02},
    {"Digit2", 0x03},
    {"Digit3", 0x04},
    {"Digit4", 0x05},
    {"Digit5", 0x06},
    {"Digit6", 0x07},
    {"Digit7", 0x08},
    {"Digit8", 0x09},
    {"Digit9", 0x0A},
    {"Digit0", 0x0B},
    {"Minus", 0x0C},
    {"Equal", 0x0D},
    {"Backspace", 0x0E},
    {"Tab", 0x0F},
    {"KeyQ", 0x10},
    {"KeyW", 0x11},
    {"KeyE", 0x12},
    {"KeyR", 0x13},
    {"KeyT", 0x14},
    {"KeyY", 0x15},
    {"KeyU", 0x16},
    {"KeyI", 0x17},
    {"KeyO", 0x18},
    {"KeyP", 0x19},
    {"BracketLeft", 0x1A},
    {"BracketRight", 0x1B},
    {"Enter", 0x1C},
    {"KeyA", 0x1E},
    {"KeyS", 0x1F},
    {"KeyD", 0x20},
    {"KeyF", 0x21},
    {"KeyG", 0x22},
    {"KeyH", 0x23},
    {"KeyJ", 0x24},
    {"KeyK", 0x25},
    {"KeyL", 0x26},
    {"Semicolon", 0x27},
    {"Quote", 0x28},
    {"Backquote", 0x29},
    {"Backslash", 0x2B},
    {"KeyZ", 0x2C},
    {"KeyX", 0x2D},
    {"KeyC", 0x2E},
    {"KeyV", 0x2F},
    {"KeyB", 0x30},
    {"KeyN", 0x31},
    {"KeyM", 0x32},
    {"Comma", 0x33},
    {"Period", 0x34},
    {"Slash", 0x35},
    {"NumpadMultiply", 0x37},
    {"Space", 0x39},
    {"F1", 0x3B},
    {"F2", 0x3C},
    {"F3", 0x3D},
    {"F4", 0x3E},
    {"F5", 0x3F},
    {"F6", 0x40},
    {"F7", 0x41},
    {"F8", 0x42},
    {"F9", 0x43},
    {"F10", 0x44},
    {"ScrollLock", 0x46},
    {"Numpad7", 0x47},
    {"Numpad8", 0x48},
    {"Numpad9", 0x49},
    {"NumpadSubtract", 0x4A},
    {"Numpad4", 0x4B},
    {"Numpad5", 0x4C},
    {"Numpad6", 0x4D},
    {"NumpadAdd", 0x4E},
    {"Numpad1", 0x4F},
    {"Numpad2", 0x50},
    {"Numpad3", 0x51},
    {"Numpad0", 0x52},
    {"NumpadDecimal", 0x53},
    {"IntlBackslash", 0x56},
    {"F11", 0x57},
    {"F12", 0x58},
    {"NumpadEnter", 0xE01C},
    {"NumpadDivide", 0xE035},
    {"PrintScreen", 0xE037},
    {"Pause", 0xE046},
    {"Home", 0xE047},
    {"ArrowUp", 0xE048},
    {"PageUp", 0xE049},
    {"ArrowLeft", 0xE04B},
    {"ArrowRight", 0xE04D},
    {"End", 0xE04F},
    {"ArrowDown", 0xE050},
    {"PageDown", 0xE051},
    {"Insert", 0xE052},
    {"Delete", 0xE053},
};

// A row naming a code the key table lacks would turn that key into no key.
static_assert(std::all_of(std::begin(kDomKeyRows), std::end(kDomKeyRows),
                          [](const DomKeyRow& row) { return FindPcKey(row.set1).has_value(); }));

}  // namespace

std::string DomKeyTable() {
  std::string table;
  for (const DomKeyRow& row : kDomKeyRows) {
    // The separator goes before every row except the first, so the text neither starts nor ends
    // with ';'.
    if (!table.empty()) table += ';';
    table.append(row.code);
    table += ':';
    // Codes are written in decimal, not hex: 0x01 becomes "1" and 0xE01C becomes "57372", giving
    // "Escape:1;Digit1:2;...".
    table += std::to_string(row.set1);
  }
  return table;
}

}  // namespace fade
