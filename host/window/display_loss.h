#pragma once

namespace fade {

// Exit code when the display goes away under the window (the X server ended, the window was
// killed).
inline constexpr int kDisplayLostExitCode = 1;

// Takes over what Xlib does when the connection to the X server breaks: it would print several
// lines and end the process, leaving the sound file unfinished. Instead what is held is
// finished (the exit actions), one `fade:` line says why, and the process ends with
// kDisplayLostExitCode without returning into Xlib, which cannot go on.
void HandleDisplayLoss();

// An X request that fails (a window already gone when the server reads it) is no reason to
// end the program: Xlib's own handler would print lines and exit with code 1, even from the
// closing of the display after the intro has ended well. Set before the window's library
// starts, which keeps it as the handler to go back to when it closes the display.
void IgnoreFailedRequests();

}  // namespace fade
