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

}  // namespace fade
