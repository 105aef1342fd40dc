#pragma once

#include <SDL.h>

namespace fade {

// Takes over what Xlib does when the connection of `window` (on X) breaks: it would print several
// lines and end the process at once, leaving the recording unfinished. Instead the loss is
// noted (DisplayLost), Xlib is let go on with a dead connection, and the window asks for the
// end: the run ends as for a closed window, every file finished, and the program then says
// why in one line and fails.
void HandleDisplayLoss(SDL_Window* window);
bool DisplayLost();

// An X request that fails (a window already gone when the server reads it) is no reason to
// end the program: Xlib's own handler would print lines and exit with code 1, even from the
// closing of the display after the intro has ended well. Set before the window's library
// starts, which keeps it as the handler to go back to when it closes the display.
void IgnoreFailedRequests();

}  // namespace fade
