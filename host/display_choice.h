#pragma once

#include <functional>

#include "host/options.h"

namespace fade {

// The display a run really uses, once `auto` is decided.
enum class HostDisplay { kWindow, kTerminal, kNone };

// `auto`: the window when one opens, else the terminal when standard input and output are
// both terminals, else none. The other choices stand as given.
HostDisplay ResolveDisplay(DisplayChoice choice, const std::function<bool()>& window_opens,
                           bool stdin_is_terminal, bool stdout_is_terminal);

}  // namespace fade
