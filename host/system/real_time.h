#pragma once

#include <chrono>
#include <cstdint>

namespace fade {

// This computer's monotonic time, and waiting for it. Injectable so that pacing is tested
// without waiting.
class RealTimeClock {
 public:
  virtual ~RealTimeClock() = default;
  virtual std::chrono::nanoseconds Now() = 0;
  // Returns once Now() has reached `deadline` (at once if it has already).
  virtual void SleepUntil(std::chrono::nanoseconds deadline) = 0;
  // How often the process has been resumed after being stopped: real time went on meanwhile.
  virtual std::uint64_t resumptions() { return 0; }
};

// The steady clock, with sleeps on absolute deadlines.
class SteadyRealTime final : public RealTimeClock {
 public:
  std::chrono::nanoseconds Now() override;
  void SleepUntil(std::chrono::nanoseconds deadline) override;
  std::uint64_t resumptions() override;
};

}  // namespace fade
