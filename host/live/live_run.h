#pragma once

#include "host/live/options.h"

namespace fade {

// Plays the intro on this computer as the options say; returns the process's exit code.
int RunLive(const Options& options);

}  // namespace fade
