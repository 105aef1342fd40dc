#pragma once

#include <cstdint>

#include "machine/clock.h"
#include "machine/display_adapter.h"
#include "machine/display_modes.h"

namespace fade {

// In text mode a character whose attribute has bit 7 set blinks: its foreground shows for 16
// display refreshes, then is hidden for 16, as the adapter's blink counter runs.
inline constexpr std::uint8_t kBlinkAttributeBit = 0x80;
inline constexpr std::uint64_t kBlinkHalfPeriodRefreshes = 16;

// Whether blinking characters show their foreground at a moment of machine time.
constexpr bool BlinkVisible(std::uint64_t now_cycles, unsigned refresh_hz) {
  return (CountAtRate(now_cycles, refresh_hz) / kBlinkHalfPeriodRefreshes) % 2 == 0;
}

// The same for what `display` shows, at its mode's refresh rate.
inline bool BlinkVisible(const DisplayAdapter& display, std::uint64_t now_cycles) {
  return BlinkVisible(now_cycles, RefreshHz(display.mode().number));
}

// Whether the picture has anything that blinks (only text mode does).
inline bool HasBlinkingCells(const DisplayAdapter& display) {
  if (display.mode().kind != DisplayKind::kText) return false;
  for (const Cell& cell : display.cells()) {
    if (cell.attribute & kBlinkAttributeBit) return true;
  }
  return false;
}

}  // namespace fade
