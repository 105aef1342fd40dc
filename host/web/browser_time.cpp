#include "host/web/browser_time.h"

#include <cmath>

#include "host/web/page_imports.h"
#include "host/web/page_requests.h"

namespace fade {

std::chrono::nanoseconds BrowserTime::Now() {
  return std::chrono::nanoseconds(static_cast<std::int64_t>(std::floor(fade_page_now_ms() * 1e6)));
}

void BrowserTime::SleepUntil(std::chrono::nanoseconds deadline) {
  // The sleep also ends when the sound device calls; until the deadline, sleep on, unless the
  // page asks for another moment or run.
  while (Now() < deadline && PendingRequest() == PageRequest::kNone) {
    fade_page_sleep(ToPageMs(deadline));
  }
}

double ToPageMs(std::chrono::nanoseconds time) {
  return static_cast<double>(time.count()) / 1e6;
}

}  // namespace fade
