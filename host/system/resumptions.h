#pragma once

#include <cstdint>

namespace fade {

// Counts the times the process was resumed after being stopped (Ctrl-Z then fg, SIGSTOP then
// SIGCONT), so that a wait can tell time spent stopped from a device that stopped.
void CountResumptions();
// For a SIGCONT handler that takes the signal over: counts one resumption. Async-signal-safe.
void NoteResumed();
std::uint64_t Resumptions();

}  // namespace fade
