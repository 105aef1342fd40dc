#pragma once

#include <optional>
#include <string>

#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_glyphs.h"

namespace fade {

// A terminal's size in character cells; 0 x 0 when it cannot be told.
struct TerminalSize {
  int columns = 0;
  int rows = 0;
  friend constexpr bool operator==(TerminalSize, TerminalSize) = default;
};

// What the terminal shows, kept so that only changes are drawn: the picture when it fits, a
// request to enlarge the terminal when it does not. The intro goes on either way; the latest
// picture comes back as soon as the terminal is large enough.
class TerminalView {
 public:
  TerminalView(ColourDepth depth, TerminalSize size, GlyphSet glyphs = GlyphSet::kUnicode)
      : depth_(depth), glyphs_(glyphs), size_(size) {}

  // A new picture of the emulated screen: the bytes that show it.
  std::string Show(const TerminalFrame& frame);
  // The terminal has a new size, or what it shows is unknown (after a suspension): the bytes
  // that draw everything again.
  std::string Redraw(TerminalSize size);

  TerminalSize size() const { return size_; }

 private:
  bool Fits(const TerminalFrame& frame) const;

  ColourDepth depth_;
  GlyphSet glyphs_;
  TerminalSize size_;
  std::optional<TerminalFrame> latest_;
  std::optional<TerminalFrame> shown_;  // the picture the terminal holds, when it holds one
  bool request_shown_ = false;
  int request_columns_ = 0;
  int request_rows_ = 0;
};

}  // namespace fade
