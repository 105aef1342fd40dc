#pragma once

#include <chrono>

#include "host/system/real_time.h"

namespace fade {

// The page's time: it stands still while the page is hidden, so the pacer neither counts a
// hidden spell as a stall nor races to make it up. Sleeps return to the browser.
class BrowserTime final : public RealTimeClock {
 public:
  std::chrono::nanoseconds Now() override;
  void SleepUntil(std::chrono::nanoseconds deadline) override;
};

// The page's time in its own unit.
double ToPageMs(std::chrono::nanoseconds time);

}  // namespace fade
