#pragma once

#include <string>

#include "host/terminal/terminal_colours.h"
#include "host/terminal/terminal_frame.h"
#include "host/terminal/terminal_glyphs.h"

namespace fade {

// The bytes that bring a terminal from `previous` (what it shows now; null when unknown) to
// `frame`, drawn from the top left corner. Only changed cells are written, the whole screen
// when there is no previous frame or its mode, grid or colours differ. Every character goes
// through the PC character set, so no byte of the screen reaches the terminal as a control.
// Expects autowrap off and the picture inside the terminal.
std::string RenderFrame(const TerminalFrame& frame, const TerminalFrame* previous,
                        ColourDepth depth, GlyphSet glyphs = GlyphSet::kUnicode);

// A blank screen with a centred request to make the terminal at least `needed_columns` x
// `needed_rows`, saying how large it is now.
std::string RenderTooSmall(int needed_columns, int needed_rows, int columns, int rows);

// The rows of the frame that hold anything (from the first such row to the last), written at
// the cursor as lines of text for the terminal's normal screen: black backgrounds become the
// terminal's own, attributes are reset at the end of every line.
std::string RenderFinalScreen(const TerminalFrame& frame, ColourDepth depth,
                              GlyphSet glyphs = GlyphSet::kUnicode);

}  // namespace fade
