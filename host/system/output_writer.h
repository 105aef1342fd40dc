#pragma once

#include <cstddef>

namespace fade {

// How long a write may wait for output that takes nothing (stopped with Ctrl-S, a full pipe)
// once the program has been asked to end: its end is not held up by output nobody takes.
inline constexpr int kEndingWriteWaitMs = 250;

// No limit on the wait, other than a termination request.
inline constexpr int kNoWriteLimit = -1;

// How far a write came: the bytes that went, and the error that stopped it (0 if none did).
struct WriteProgress {
  std::size_t written = 0;
  int error = 0;
};

// The program's one write loop. Writes all of `length` bytes to `fd`. Output that is full, or
// was opened without blocking, is waited for. It gives up on an error (the output is gone, the
// disk full), kEndingWriteWaitMs after a termination request, and after `limit_ms` in any
// case. Returns whether everything was written; `progress`, when given, says how far it came.
// Async-signal-safe, so signal handlers write through it too.
bool WriteAll(int fd, const char* bytes, std::size_t length, int limit_ms = kNoWriteLimit,
              WriteProgress* progress = nullptr);

}  // namespace fade
