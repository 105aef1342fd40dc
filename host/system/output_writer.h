#pragma once

#include <cstddef>

namespace fade {

// How long a write may wait for output that takes nothing (stopped with Ctrl-S, a full pipe)
// once the program has been asked to end: its end is not held up by output nobody takes.
inline constexpr int kEndingWriteWaitMs = 250;

// No limit on the wait, other than a termination request.
inline constexpr int kNoWriteLimit = -1;

// Writes all of `length` bytes to `fd`. Output that is full, or was opened without blocking,
// is waited for. It gives up on an error (the output is gone), kEndingWriteWaitMs after a
// termination request, and after `limit_ms` in any case. Returns whether everything was
// written. Async-signal-safe, so signal handlers write through it too.
bool WriteAll(int fd, const char* bytes, std::size_t length, int limit_ms = kNoWriteLimit);

}  // namespace fade
