#pragma once

#include <chrono>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/system/real_time.h"
#include "host/terminal/key_decoder.h"
#include "host/terminal/terminal_session.h"
#include "host/terminal/terminal_view.h"
#include "machine/display_adapter.h"
#include "machine/keyboard.h"

namespace fade {

// The emulated screen drawn in the terminal and its keys read from it, or (keys only) just
// the keys. Reading never waits.
class TerminalDisplay final {
 public:
  // Takes the terminal on standard input and output; nothing, with the reason in `error`,
  // when it cannot.
  static std::unique_ptr<TerminalDisplay> Open(TerminalSession::Use use, ColourDepth depth,
                                               RealTimeClock& clock, std::string& error,
                                               GlyphSet glyphs = GlyphSet::kUnicode);

  void Present(const DisplayAdapter& display, bool blink_visible);
  // Reads what was typed; the keys go into `keyboard`.
  void DeliverKeys(Keyboard& keyboard);
  // Returns when the terminal has sent something, or `timeout` has passed, or a signal came
  // (a resize, a termination).
  void WaitForInput(std::chrono::milliseconds timeout);
  // The terminal has gone (hung up), or asked for the end: nothing can be shown or typed any
  // more, or the program is to end.
  bool close_requested() const { return input_ended_ || interrupted_; }
  // When the run's keys are set by its inputs, what is typed here is no part of the run, and
  // the raw terminal has no other way out: Ctrl-C and Ctrl-\ then ask for the end instead of
  // reaching the program as keys.
  void EndOnInterruptKeys() { end_on_interrupt_keys_ = true; }

  // Gives the terminal back as it was found. A text screen in `final_screen` leaves the rows
  // that hold anything on the terminal's normal screen, in colour.
  void Finish(const DisplayAdapter* final_screen);

 private:
  TerminalDisplay(std::unique_ptr<TerminalSession> session, ColourDepth depth, GlyphSet glyphs,
                  RealTimeClock& clock);
  // What a resize or a resumption since the last look needs drawn.
  std::string RedrawAfterSignals();
  void ReadKeys();

  std::unique_ptr<TerminalSession> session_;
  ColourDepth depth_;
  GlyphSet glyphs_;
  RealTimeClock& clock_;
  std::optional<TerminalView> view_;  // only when the screen is shown
  KeyDecoder decoder_;
  std::vector<PhysicalKey> keys_;
  bool input_ended_ = false;
  bool end_on_interrupt_keys_ = false;
  bool interrupted_ = false;
};

}  // namespace fade
