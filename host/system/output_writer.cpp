#include "host/system/output_writer.h"

#include <fcntl.h>
#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <cstdint>
#include <ctime>

#include "host/system/termination_signals.h"

namespace fade {
namespace {

// How often a wait without limit looks at termination requests.
constexpr int kWaitSliceMs = 100;

std::int64_t NowMs() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return static_cast<std::int64_t>(now.tv_sec) * 1000 + now.tv_nsec / 1'000'000;
}

}  // namespace

bool WriteAll(int fd, const char* bytes, std::size_t length, int limit_ms,
              WriteProgress* progress) {
  const int saved_errno = errno;
  const std::int64_t start = NowMs();
  std::int64_t deadline = limit_ms < 0 ? INT64_MAX : start + limit_ms;
  bool ending = false;
  int blocking_flags = -1;  // the flags to put back, once this call stopped blocking writes
  bool written = true;
  while (length > 0) {
    if (!ending && TerminationRequested()) {
      ending = true;
      const std::int64_t ending_deadline = NowMs() + kEndingWriteWaitMs;
      if (ending_deadline < deadline) deadline = ending_deadline;
      // A blocking write could wait for ever: the rest is written without blocking.
      const int flags = ::fcntl(fd, F_GETFL);
      if (flags >= 0 && !(flags & O_NONBLOCK) && ::fcntl(fd, F_SETFL, flags | O_NONBLOCK) == 0) {
        blocking_flags = flags;
      }
    }
    const ssize_t n = ::write(fd, bytes, length);
    if (n > 0) {
      bytes += n;
      length -= static_cast<std::size_t>(n);
      if (progress) progress->written += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno != EINTR && errno != EAGAIN && errno != EWOULDBLOCK) {
      if (progress) progress->error = errno;
      written = false;  // the output is gone: nothing more can be shown
      break;
    }
    const std::int64_t now = NowMs();
    if (now >= deadline) {
      if (progress) progress->error = ETIMEDOUT;
      written = false;
      break;
    }
    if (n < 0 && errno == EINTR) continue;
    pollfd ready{fd, POLLOUT, 0};
    const std::int64_t left = deadline - now;
    ::poll(&ready, 1, left < kWaitSliceMs ? static_cast<int>(left) : kWaitSliceMs);
  }
  if (blocking_flags >= 0) ::fcntl(fd, F_SETFL, blocking_flags);
  errno = saved_errno;
  return written;
}

}  // namespace fade
