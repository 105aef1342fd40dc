#pragma once

#include <cstdint>

#include "machine/display_adapter.h"
#include "machine/keyboard.h"

namespace fade {

// Shows the emulated screen on this computer.
class FramePresenter {
 public:
  virtual ~FramePresenter() = default;
  // `blink_visible`: whether blinking text shows its foreground at this moment.
  virtual void Present(const DisplayAdapter& display, bool blink_visible) = 0;
};

// Delivers this computer's keys, and its wish to end the program (a closed window).
class KeySource {
 public:
  virtual ~KeySource() = default;
  // Handles what has happened on the host since the last call; keys go into the buffer.
  virtual void Pump(Keyboard& keyboard) = 0;
  virtual bool close_requested() const = 0;
};

class NullPresenter final : public FramePresenter {
 public:
  void Present(const DisplayAdapter&, bool) override {}
};

class NullKeySource final : public KeySource {
 public:
  void Pump(Keyboard&) override {}
  bool close_requested() const override { return false; }
};

}  // namespace fade
