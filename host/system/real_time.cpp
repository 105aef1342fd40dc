#include "host/system/real_time.h"

#include <cerrno>
#include <ctime>

#include "host/system/resumptions.h"

namespace fade {

std::chrono::nanoseconds SteadyRealTime::Now() {
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  return std::chrono::seconds(now.tv_sec) + std::chrono::nanoseconds(now.tv_nsec);
}

void SteadyRealTime::SleepUntil(std::chrono::nanoseconds deadline) {
  if (deadline.count() <= 0) return;
  timespec until{};
  until.tv_sec = static_cast<time_t>(deadline.count() / 1'000'000'000);
  until.tv_nsec = static_cast<long>(deadline.count() % 1'000'000'000);
  // An absolute deadline: a wake-up by a signal simply sleeps on to the same moment.
  while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &until, nullptr) == EINTR) {
  }
}

std::uint64_t SteadyRealTime::resumptions() {
  return Resumptions();
}

}  // namespace fade
