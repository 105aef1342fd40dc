#pragma once

#include <cstdint>
#include <optional>
#include <string_view>

#include "console/call_site.h"
#include "console/screen_modes.h"
#include "machine/machine.h"

namespace fade {

// A text position, 1-based, row first.
struct TextCell {
  std::int16_t row = 1;
  std::int16_t column = 1;
  friend constexpr bool operator==(TextCell, TextCell) = default;
};

// The console's one record of the screen.
struct ScreenState {
  ScreenMode mode = ScreenMode::kText;
  bool colour = true;  // the colour flag (text mode)
  std::uint8_t display_mode = 0x03;
  std::uint8_t columns = 80;
  std::uint8_t rows = 25;
  std::uint8_t window_top = 1;
  std::uint8_t window_bottom = 24;
  // The column may be columns + 1: the pending-wrap state after a character in the last column.
  TextCell cursor{};
  std::uint8_t foreground = 7;
  std::uint8_t background = 0;
  std::uint8_t text_attribute = 7;
  std::uint8_t fill_attribute = 7;
  bool cursor_visible = false;
  std::uint8_t border = 0;
  friend bool operator==(const ScreenState&, const ScreenState&) = default;
};

// Screen modes and text output on the machine's display adapter.
class Screen {
 public:
  explicit Screen(Machine& machine) : machine_(machine) {}

  void SetScreenMode(std::int16_t mode, CallSite site = CallSite::current());
  void ClearScreen();
  void LocateCursor(std::int16_t row, std::int16_t column, CallSite site = CallSite::current());
  // The background is taken in text mode only.
  void SetTextColor(std::int16_t foreground, std::optional<std::int16_t> background = std::nullopt,
                    CallSite site = CallSite::current());
  void PrintInline(std::string_view text);
  void PrintLine(std::string_view text);

  const ScreenState& state() const { return state_; }
  // Whether any screen operation has run; termination restores the screen only then.
  bool used() const { return used_; }

  // Start-up: adopt the display as found, as text mode with its geometry, changing nothing.
  void AdoptDisplay();
  // Termination: puts back the screen found at start-up when the mode or its geometry differs
  // (which blanks it), otherwise leaves the content; then the palette, the page shown, the
  // cursor at the current text position and, in text, the cursor shape found at start.
  void RestoreAtExit(const ScreenState& found, std::uint8_t page, std::uint16_t cursor_shape);

 private:
  void PutCharacter(std::uint8_t character);
  void LineAdvance();
  void ControlAction(std::uint8_t code);
  void Write(std::string_view text);
  void SyncHardwareCursor();
  void LoadModePalette();
  bool IsGraphics() const { return state_.mode != ScreenMode::kText; }

  Machine& machine_;
  ScreenState state_{};
  bool used_ = false;
};

}  // namespace fade
