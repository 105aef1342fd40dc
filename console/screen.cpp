/*
 * Keeps the console's record of the screen in a ScreenState and mirrors it on the machine's
 * display adapter. Operations that take numbers check them first and raise an
 * illegal-function-call error before any state changes. Text output goes through Write, which
 * treats each byte as a line advance, a control action or a placed character. The cursor is
 * 1-based in the state and becomes 0-based only when passed to the adapter, and SyncHardwareCursor
 * follows cursor changes. Mode changes, clears, cursor placement and each written byte charge work
 * to the machine clock through DoWork, which may end the program.
 */
#include "console/screen.h"

#include <algorithm>

#include "console/run_time_error.h"
#include "console/work.h"

namespace fade {
namespace {

constexpr std::uint8_t kTabWidth = 8;
constexpr std::uint8_t kBlinkBit = 0x80;

// Every numeric argument is checked against 0..255 before anything else.
void RequireByte(std::int16_t value, const CallSite& site) {
  // Negative values fail here too, so later casts of checked values to uint8_t cannot wrap.
  if (value < 0 || value > 255) RaiseRunTimeError(kIllegalFunctionCall, site);
}

bool IsControlAction(std::uint8_t code) {
  // Codes 13 and 10 are taken by Write before this test; these are the ones ControlAction handles.
  return code == 7 || code == 9 || code == 11 || code == 12 || (code >= 28 && code <= 31);
}

std::uint8_t TextAttribute(std::uint8_t foreground, std::uint8_t background) {
  // Blink bit for foregrounds 16 and up, the background's low three bits in bits 4-6, the
  // foreground's low four bits; e.g. foreground 17, background 1 gives 0x80 | 0x10 | 0x01 = 0x91.
  return static_cast<std::uint8_t>((foreground >= 16 ? kBlinkBit : 0) | ((background % 8) << 4) |
                                   (foreground % 16));
}

}  // namespace

void Screen::AdoptDisplay() {
  const DisplayAdapter& display = machine_.display;
  // Every field restarts from its default, so colours, attributes and cursor visibility come from
  // ScreenState and only geometry and cursor come from the display.
  state_ = ScreenState{};
  state_.mode = ScreenMode::kText;
  state_.display_mode = display.mode().number;
  state_.colour = display.mode().colour;
  state_.columns = display.columns();
  state_.rows = display.rows();
  state_.window_top = 1;
  // The window spans rows 1 to rows - 1; the last row stays outside it.
  state_.window_bottom = static_cast<std::uint8_t>(display.rows() - 1);
  state_.cursor = TextCell{static_cast<std::int16_t>(display.cursor_row() + 1),
                           static_cast<std::int16_t>(display.cursor_column() + 1)};
}

void Screen::SetScreenMode(std::int16_t mode, CallSite site) {
  RequireByte(mode, site);
  // Only mode 0 has the colour flag set; the graphics modes store false.
  const bool colour = mode == 0;
  // Asking for the current mode only marks the screen used: colours, window and cursor stay, and
  // nothing is cleared.
  if (static_cast<int>(state_.mode) == mode && state_.colour == colour) {
    used_ = true;
    return;
  }
  const auto info = FindScreenMode(mode);
  // Any number other than 0, 11, 12 or 13 fails.
  if (!info) RaiseRunTimeError(kIllegalFunctionCall, site);

  DisplayAdapter& display = machine_.display;
  std::uint8_t display_mode = info->display_mode;
  std::uint8_t columns = info->columns;
  if (info->mode == ScreenMode::kText) {
    // Text mode keeps a 40-column width when it comes from a 40-column mode.
    if (state_.columns == 40) {
      columns = 40;
      display_mode = kText40DisplayMode;
    }
    // Without the chosen text mode but with monochrome, falls back to 80-column monochrome; if
    // neither is offered the chosen mode is kept.
    if (!display.Offers(display_mode) && display.Offers(kMonochromeDisplayMode)) {
      columns = 80;
      display_mode = kMonochromeDisplayMode;
    }
  } else if (!display.vga_class() || !display.Offers(display_mode)) {
    RaiseRunTimeError(kIllegalFunctionCall, site);
  }
  // Set only after every check, so a call that raises does not mark the screen used.
  used_ = true;

  const std::uint8_t previous_display_mode = state_.display_mode;
  state_.mode = info->mode;
  state_.colour = colour;
  state_.display_mode = display_mode;
  state_.columns = columns;
  state_.rows = info->rows;
  state_.foreground = info->default_foreground;
  state_.background = 0;
  state_.text_attribute = 7;
  state_.fill_attribute = info->mode == ScreenMode::kText ? 7 : 0;
  state_.border = 0;
  state_.window_top = 1;
  state_.window_bottom = static_cast<std::uint8_t>(info->rows - 1);

  // The adapter is reprogrammed only when the video mode number changes; otherwise content stays,
  // no mode-switch work is charged, and only the state is reset.
  if (display_mode != previous_display_mode) {
    if (info->mode == ScreenMode::kText && display.vga_class()) display.SelectScanLines400();
    display.SetMode(display_mode);
    DoWork(machine_, Work::kModeSwitch);
    // The last row, outside the text window, is painted with the fill attribute.
    display.SetCursorPosition(static_cast<std::uint8_t>(state_.rows - 1), 0);
    display.WriteCharacterAtCursor(' ', state_.fill_attribute, state_.columns);
    LoadModePalette();
  }
  // Page 0 and cursor 1,1 follow on both paths, the same video mode included.
  display.SetActivePage(0);
  state_.cursor = TextCell{1, 1};
  SyncHardwareCursor();
}

void Screen::RestoreAtExit(const ScreenState& found, std::uint8_t page,
                           std::uint16_t cursor_shape) {
  DisplayAdapter& display = machine_.display;
  // Taken before state_ may be replaced by found.
  const TextCell cursor = state_.cursor;
  // Only mode, colour flag or geometry force SetMode; colours or window differing alone stay as
  // they are in state_.
  if (state_.mode != found.mode || state_.colour != found.colour ||
      state_.columns != found.columns || state_.rows != found.rows) {
    display.SetMode(found.display_mode);
    state_ = found;
    // Setting the mode gives its standard geometry (25 rows where 43 or 50 were found).
    state_.columns = display.columns();
    state_.rows = display.rows();
    state_.window_bottom = static_cast<std::uint8_t>(state_.rows - 1);
  }
  // The cursor goes to the console's text position, kept inside the restored grid.
  state_.cursor = TextCell{std::min<std::int16_t>(cursor.row, state_.rows),
                           std::min<std::int16_t>(cursor.column, state_.columns)};
  LoadModePalette();
  display.SetActivePage(page);
  SyncHardwareCursor();
  if (state_.mode == ScreenMode::kText) display.SetCursorShape(cursor_shape);
}

void Screen::LoadModePalette() {
  DisplayAdapter& display = machine_.display;
  // The 256-colour mode loads only its default colour registers; palette registers and border are
  // left.
  if (state_.mode == ScreenMode::kMode256) {
    const ColourRegisters& palette = DefaultPalette256();
    for (std::size_t i = 0; i < palette.size(); ++i) {
      display.SetColourRegister(static_cast<std::uint8_t>(i), palette[i]);
    }
    return;
  }
  // Text mode and the 640 x 480 modes: index c shows standard colour c, black border.
  for (std::uint8_t i = 0; i < kStandardColours.size(); ++i) {
    display.SetPaletteRegister(i, i);
    display.SetColourRegister(i, kStandardColours[i]);
  }
  display.SetBorder(state_.border);
}

void Screen::ClearScreen() {
  used_ = true;
  DisplayAdapter& display = machine_.display;
  // As in the form-feed control action, a scroll count of 0 clears the whole window; the last row
  // is blanked separately below.
  const std::uint8_t last_row = static_cast<std::uint8_t>(state_.rows - 1);
  display.ScrollUp(static_cast<std::uint8_t>(state_.window_top - 1), 0,
                   static_cast<std::uint8_t>(state_.window_bottom - 1),
                   static_cast<std::uint8_t>(state_.columns - 1), 0, state_.fill_attribute);
  display.SetCursorPosition(last_row, 0);
  display.WriteCharacterAtCursor(' ', state_.fill_attribute, state_.columns);
  state_.cursor = TextCell{state_.window_top, 1};
  SyncHardwareCursor();
  // The charged work depends on the mode, each mode having its own cost.
  switch (state_.mode) {
    case ScreenMode::kText:
      DoWork(machine_, Work::kClearScreenText);
      break;
    case ScreenMode::kMode256:
      DoWork(machine_, Work::kClearScreenMode13);
      break;
    case ScreenMode::kTwoColour:
    case ScreenMode::kSixteenColour:
      DoWork(machine_, Work::kClearScreenHighRes);
      break;
  }
}

void Screen::LocateCursor(std::int16_t row, std::int16_t column, CallSite site) {
  RequireByte(row, site);
  RequireByte(column, site);
  // Rows inside the window or the very last row pass; e.g. in 80 x 25 text rows 1-25 pass and row
  // 0 fails.
  const bool in_window = row >= state_.window_top && row <= state_.window_bottom;
  if (!in_window && row != state_.rows) RaiseRunTimeError(kIllegalFunctionCall, site);
  // Column 0 or past the width fails, e.g. 41 in the 40-column mode 13.
  if (column == 0 || column > state_.columns) RaiseRunTimeError(kIllegalFunctionCall, site);
  used_ = true;
  state_.cursor = TextCell{row, column};
  SyncHardwareCursor();
  DisplayAdapter& display = machine_.display;
  // Sets the hidden bit on the adapter's current shape, keeping the rest of the shape, when text
  // mode wants the cursor hidden and it is still shown.
  if (state_.mode == ScreenMode::kText && !state_.cursor_visible && !display.cursor_hidden()) {
    display.SetCursorShape(display.cursor_shape() | kCursorHiddenBit);
  }
  DoWork(machine_, Work::kLocateCursor);
}

void Screen::SetTextColor(std::int16_t foreground, std::optional<std::int16_t> background,
                          CallSite site) {
  RequireByte(foreground, site);
  if (background) RequireByte(*background, site);
  const ScreenModeInfo& info = InfoOf(state_.mode);
  // Mode 11 rejects every foreground; the others cap at their highest colour, e.g. 16 fails in
  // mode 12 but passes in text, where 16-31 blink.
  if (!info.accepts_colour || foreground > info.highest_colour) {
    RaiseRunTimeError(kIllegalFunctionCall, site);
  }
  // Backgrounds are taken only in text mode and only 0-15; TextAttribute keeps just their low
  // three bits.
  if (background && (state_.mode != ScreenMode::kText || *background > 15)) {
    RaiseRunTimeError(kIllegalFunctionCall, site);
  }
  used_ = true;
  state_.foreground = static_cast<std::uint8_t>(foreground);
  // Graphics modes keep the foreground alone; both attributes stay unchanged.
  if (state_.mode == ScreenMode::kText) {
    if (background) state_.background = static_cast<std::uint8_t>(*background);
    state_.text_attribute = TextAttribute(state_.foreground, state_.background);
    // The fill follows the text colour, so clears and scrolls use the current background.
    state_.fill_attribute = state_.text_attribute;
  }
}

void Screen::PrintInline(std::string_view text) {
  Write(text);
}

void Screen::PrintLine(std::string_view text) {
  Write(text);
  LineAdvance();
  // LineAdvance moves the cursor after Write's own sync, so the adapter needs a second update.
  SyncHardwareCursor();
}

void Screen::Write(std::string_view text) {
  used_ = true;
  // The work kind is chosen once per call, by the mode at entry.
  const Work work = IsGraphics() ? Work::kGraphicsCharacter : Work::kTextCharacter;
  for (const char c : text) {
    const auto code = static_cast<std::uint8_t>(c);
    // Each of CR and LF is a full line advance, so a CR LF pair advances two lines.
    if (code == 13 || code == 10) {
      LineAdvance();
    } else if (IsControlAction(code)) {
      ControlAction(code);
    } else {
      PutCharacter(code);
    }
    // Every byte is charged, control codes and line ends included.
    DoWork(machine_, work);
  }
  SyncHardwareCursor();
}

void Screen::PutCharacter(std::uint8_t character) {
  // Wrapping is deferred: the 80th character of an 80-column row leaves the cursor at column 81,
  // and only the next character moves to column 1 of the following row.
  if (state_.cursor.column > state_.columns) LineAdvance();
  DisplayAdapter& display = machine_.display;
  const auto row = static_cast<std::uint8_t>(state_.cursor.row - 1);
  const auto column = static_cast<std::uint8_t>(state_.cursor.column - 1);
  if (IsGraphics()) {
    // The character writer paints the whole cell: glyph in the colour, the rest in colour 0.
    display.SetCursorPosition(row, column);
    display.WriteCharacterAtCursor(character, state_.foreground, 1);
  } else {
    // Text cells are written directly, without moving the hardware cursor.
    display.WriteTextCell(row, column, character, state_.text_attribute);
  }
  // May reach columns + 1, the pending-wrap state.
  ++state_.cursor.column;
}

void Screen::LineAdvance() {
  state_.cursor.column = 1;
  // The last row lies outside the text window; from there a line advance acts as from the
  // window's bottom row.
  const std::int16_t row =
      state_.cursor.row == state_.rows ? std::int16_t{state_.window_bottom} : state_.cursor.row;
  // E.g. in 25-row text, advancing from row 24 or 25 scrolls rows 1-24 up one line and leaves the
  // cursor on row 24.
  if (row >= state_.window_bottom) {
    machine_.display.ScrollUp(static_cast<std::uint8_t>(state_.window_top - 1), 0,
                              static_cast<std::uint8_t>(state_.window_bottom - 1),
                              static_cast<std::uint8_t>(state_.columns - 1), 1,
                              state_.fill_attribute);
    state_.cursor.row = state_.window_bottom;
  } else {
    state_.cursor.row = static_cast<std::int16_t>(row + 1);
  }
}

void Screen::ControlAction(std::uint8_t code) {
  TextCell& cursor = state_.cursor;
  // A pending-wrap column is first pulled back to the last column.
  cursor.column = std::min<std::int16_t>(cursor.column, state_.columns);
  switch (code) {
    case 7:  // bell: the console has no sound of its own for it
      break;
    case 9:  // tab: to the next tab stop, not past the last column
      // Column 1 goes to 9 and 9 to 17; from column 78 the next stop would be 81, so it stops at
      // 80.
      cursor.column = std::min<std::int16_t>(
          static_cast<std::int16_t>(((cursor.column - 1) / kTabWidth + 1) * kTabWidth + 1),
          state_.columns);
      break;
    case 11:  // home
      cursor = TextCell{state_.window_top, 1};
      break;
    case 12:  // clear the text window and home
      machine_.display.ScrollUp(static_cast<std::uint8_t>(state_.window_top - 1), 0,
                                static_cast<std::uint8_t>(state_.window_bottom - 1),
                                static_cast<std::uint8_t>(state_.columns - 1), 0,
                                state_.fill_attribute);
      cursor = TextCell{state_.window_top, 1};
      break;
    case 28:
      if (cursor.column < state_.columns) ++cursor.column;
      break;
    case 29:
      if (cursor.column > 1) --cursor.column;
      break;
    case 30:
      // Up and down moves stay within the window; from the last row, up goes to rows - 1.
      if (cursor.row > state_.window_top) --cursor.row;
      break;
    case 31:
      if (cursor.row < state_.window_bottom) ++cursor.row;
      break;
    default:
      break;
  }
}

void Screen::SyncHardwareCursor() {
  // A pending-wrap column 81 is shown at 80 on the adapter while the state keeps 81.
  const auto column = std::min<std::int16_t>(state_.cursor.column, state_.columns);
  machine_.display.SetCursorPosition(static_cast<std::uint8_t>(state_.cursor.row - 1),
                                     static_cast<std::uint8_t>(column - 1));
}

}  // namespace fade
