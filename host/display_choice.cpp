/*
 * Settles the display: an explicit choice stands as given, while auto tries the window, then the
 * terminal, then none.
 */
#include "host/display_choice.h"

namespace fade {

HostDisplay ResolveDisplay(DisplayChoice choice, const std::function<bool()>& window_opens,
                           bool stdin_is_terminal, bool stdout_is_terminal) {
  switch (choice) {
    case DisplayChoice::kWindow:
      return HostDisplay::kWindow;
    case DisplayChoice::kTerminal:
      return HostDisplay::kTerminal;
    case DisplayChoice::kNone:
      return HostDisplay::kNone;
    case DisplayChoice::kAuto:
      break;
  }
  // Only auto calls window_opens, so an explicit choice never tries a window; the terminal needs
  // both standard input and output to be terminals.
  if (window_opens()) return HostDisplay::kWindow;
  if (stdin_is_terminal && stdout_is_terminal) return HostDisplay::kTerminal;
  return HostDisplay::kNone;
}

}  // namespace fade
